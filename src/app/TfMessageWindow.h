#pragma once

#include <QWidget>

class QLabel;

// The borderless "please wait" window shown over the main window while a file is read or
// written. One instance is created at start and reused; the free functions below drive it.
class TfMessageWindow : public QWidget {
public:
    // owner: the window the message is centred over; it also owns this window.
    explicit TfMessageWindow(QWidget* owner);
    ~TfMessageWindow() override;

    // The window created last, or nullptr when none exists.
    static TfMessageWindow* Instance();

    QString Message() const;
    void ShowMessage(const QString& text);

private:
    QWidget* Owner;
    QLabel* lblMessage;
};

// Shows the message and paints it before returning, so that it is visible during the blocking
// work that follows. Does nothing when no message window exists.
void ShowProgressMessage(const QString& text);
void HideProgressMessage();
