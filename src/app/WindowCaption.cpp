/*
 * Rebuilds the window title, the taskbar title and the status-bar origin from scratch on each
 * Update. Update runs on selection, zone, history and map-file changes. For example, a selected
 * location at 3/-2 in "north.qmap" with unsaved edits gives "Orvelle2 - [3/-2] - north.qmap *",
 * and the taskbar title "Orvelle2 - [3/-2]".
 */
#include "app/WindowCaption.h"

#include "app/FileCommands.h"
#include "app/UiText.h"
#include "core/edit/MapDocument.h"
#include "core/model/Map.h"
#include "core/view/ZoneView.h"

#include <QLabel>
#include <QWidget>

namespace orvelle {

WindowCaption::WindowCaption(QWidget& window, QLabel& mapStatus, MapDocument& document,
                             ZoneView& view, const FileCommands& files)
    : window_(window), mapStatus_(mapStatus), document_(document), view_(view), files_(files) {
    // A location changed by an edit is told while the step is applied; the history after it
    // follows, so the caption does not listen to locations.
    connections_ += view.selectionChanged.Connect([this](ZoneView&) { Update(); });
    connections_ += view.zoneChanged.Connect([this](ZoneView&) { Update(); });
    connections_ += document.historyChanged.Connect([this](MapDocument&) { Update(); });
    connect(&files, &FileCommands::MapFileChanged, this, &WindowCaption::Update);
}

void WindowCaption::Update() {
    QString caption = "Orvelle2";
    if (const Location* selected = view_.Selected()) {
        caption += QString(" - [%1/%2]").arg(selected->X()).arg(selected->Y());
    }
    appTitle_ = caption;
    if (!files_.MapFileName().empty()) {
        // Only the file's name is shown, not its folder.
        caption += " - " + ShownPath(files_.MapFileName().filename());
    }
    if (document_.Modified()) {
        caption += " *";
    }
    window_.setWindowTitle(caption);
    const Map& map = document_.EditedMap();
    // With no creator, the status label keeps whatever text it had before.
    if (!map.Creator().empty()) {
        mapStatus_.setText(UiText(map.Creator()) + ", скачана " +
                           QString::fromStdString(map.Created().Text()));
    }
    emit Updated(appTitle_);
}

} // namespace orvelle
