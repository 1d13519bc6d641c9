/*
 * Waits first for a Show of the window that the program itself made, then for the first Paint of
 * its central widget. After that event it runs Start through a zero-delay timer. Start works only
 * once: it offers recovery first, and it opens the start map only when OfferRecovery returns
 * false.
 */
#include "app/MapStartUp.h"

#include "app/FileCommands.h"
#include "app/NotificationTray.h"
#include "app/RecoveryOffer.h"

#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace orvelle {

MapStartUp::MapStartUp(QMainWindow& window, std::filesystem::path startMapFile,
                       Autosaver& autosaver, FileCommands& files, UserDialogs& dialogs,
                       const NotificationTray& tray)
    : window_(window), startMapFile_(std::move(startMapFile)), autosaver_(autosaver), files_(files),
      dialogs_(dialogs), tray_(tray) {
    window_.installEventFilter(this);
}

bool MapStartUp::eventFilter(QObject* watched, QEvent* event) {
    if (started_) {
        return false;
    }
    QWidget* central = window_.centralWidget();
    if (watched == &window_ && event->type() == QEvent::Show) {
        // Spontaneous shows come from the window system, not from the program showing the window.
        if (!event->spontaneous() && !tray_.Restoring()) {
            central->installEventFilter(this);
        }
    } else if (watched == central && event->type() == QEvent::Paint) {
        central->removeEventFilter(this);
        // Deferred so that any dialog opens after this paint has finished, not inside it.
        QTimer::singleShot(0, this, [this] { Start(); });
    }
    return false;
}

void MapStartUp::Start() {
    // A second show and paint can queue another timer before the first one runs; this check makes
    // the start happen only once.
    if (started_) {
        return;
    }
    started_ = true;
    window_.removeEventFilter(this);
    if (!OfferRecovery(autosaver_, files_, dialogs_)) {
        files_.OpenAtStart(startMapFile_);
    }
}

} // namespace orvelle
