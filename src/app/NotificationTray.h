#pragma once

#include <QObject>

class QString;
class QSystemTrayIcon;
class QWidget;

// The program's icon in the notification area, shown only while the window hides there (Alt+F3);
// a click on it brings the window back. Without a notification area the window is minimized
// instead, as a hidden window could not be brought back. The icon belongs to the window.
namespace orvelle {

class NotificationTray : public QObject {
public:
    explicit NotificationTray(QWidget& window);

    void HideWindow();
    void RestoreWindow();
    // True while the window is shown again from the notification area: that show is no start.
    bool Restoring() const { return restoring_; }
    // The icon's tooltip: the program's title.
    void SetToolTip(const QString& text);

private:
    QWidget& window_;
    QSystemTrayIcon* icon_;
    bool restoring_ = false;
};

} // namespace orvelle
