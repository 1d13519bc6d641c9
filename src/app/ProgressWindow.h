#pragma once

#include <QWidget>

class QLabel;

namespace orvelle {

// The borderless "please wait" window shown over the main window while a file is read or
// written. One instance is created at start and reused; the free functions below drive it.
class ProgressWindow : public QWidget {
public:
    // owner: the window the message is centred over; it also owns this window.
    explicit ProgressWindow(QWidget* owner);
    ~ProgressWindow() override;

    // The window created last, or nullptr when none exists.
    static ProgressWindow* Instance();

    QString Message() const;
    void ShowMessage(const QString& text);

private:
    QWidget* owner_;
    QLabel* messageLabel_;
};

// Shows the message and paints it before returning, so that it is visible during the blocking
// work that follows. Does nothing when no message window exists.
void ShowProgressMessage(const QString& text);
void HideProgressMessage();

} // namespace orvelle
