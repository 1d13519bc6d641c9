#pragma once

#include <QDialog>
#include <QString>

// The modal about box: program name, version, the makers' notice and a link to their site.
class TfAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TfAboutBox(const QString& makersAddress, QWidget* parent = nullptr);

    // Opens the makers' web address through the desktop.
    void Label2Click();

private:
    QString MakersAddress;
};
