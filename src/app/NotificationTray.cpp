#include "app/NotificationTray.h"

#include "app/ProgramIcon.h"

#include <QSystemTrayIcon>
#include <QWidget>

namespace orvelle {

NotificationTray::NotificationTray(QWidget& window)
    : window_(window), icon_(new QSystemTrayIcon(MakeProgramIcon(), &window)) {
    icon_->setObjectName("trayIcon");
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Trays that speak the desktop's status-notifier protocol report a click as
                // Trigger and never a double click; the window must come back on those too.
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
                    RestoreWindow();
                }
            });
}

void NotificationTray::HideWindow() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        icon_->show();
        window_.hide();
    } else {
        window_.showMinimized();
    }
}

void NotificationTray::RestoreWindow() {
    icon_->hide();
    restoring_ = true;
    window_.show();
    restoring_ = false;
    window_.raise();
    window_.activateWindow();
}

void NotificationTray::SetToolTip(const QString& text) {
    icon_->setToolTip(text);
}

} // namespace orvelle
