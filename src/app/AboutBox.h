#pragma once

#include <QDialog>
#include <QString>

namespace orvelle {

// The modal about box: program name, version, the makers' notice, acknowledgements and a link to
// the makers' site.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(const QString& makersAddress, QWidget* parent = nullptr);

    // Opens the makers' web address through the desktop.
    void OpenMakersSite();

protected:
    // Centres the box on the screen, not over the main window.
    void showEvent(QShowEvent* event) override;

private:
    QString makersAddress_;
};

} // namespace orvelle
