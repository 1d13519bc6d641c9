#include "app/MapDropTarget.h"

#include "app/FileCommands.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace orvelle {

namespace {

// The first map file among the dropped ones; empty when there is none.
QString DroppedMap(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(".qmap", Qt::CaseInsensitive)) {
            return url.toLocalFile();
        }
    }
    return {};
}

} // namespace

MapDropTarget::MapDropTarget(QWidget& window, FileCommands& files)
    : window_(window), files_(files) {
    window_.setAcceptDrops(true);
    window_.installEventFilter(this);
}

bool MapDropTarget::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) {
        return false;
    }
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (DroppedMap(enter->mimeData()).isEmpty()) {
            return false;
        }
        enter->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedMap(drop->mimeData());
        if (path.isEmpty()) {
            return false;
        }
        drop->acceptProposedAction();
        // The drop ends once the handler returns; the save question must not run inside it.
        QTimer::singleShot(0, this, [this, path] { files_.Open(ToPath(path)); });
        return true;
    }
    return false;
}

} // namespace orvelle
