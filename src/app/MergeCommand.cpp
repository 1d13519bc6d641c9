/*
 * Merge checks what kind of name it was given, then reads the file into a separate Map under a
 * MapFileReading. It hands that map to the document's Merge, with the file name as the step's
 * label. Only after the merge succeeds does it show the first zone when none was shown, emit
 * Merged and show the reader's notices. Each failure shows one message and returns false.
 */
#include "app/MergeCommand.h"

#include "app/FileCommands.h"
#include "app/MapFileReading.h"
#include "app/UserDialogs.h"
#include "core/edit/MapDocument.h"
#include "core/model/Map.h"
#include "core/view/ZoneView.h"

#include <exception>
#include <memory>
#include <optional>

namespace orvelle {

MergeCommand::MergeCommand(MapDocument& document, ZoneView& view, UserDialogs& dialogs,
                           QObject* parent)
    : QObject(parent), document_(document), view_(view), dialogs_(dialogs) {}

void MergeCommand::ChooseAndMerge() {
    if (const auto path = dialogs_.ChooseFile(FileDialogKind::MergeMap, QString())) {
        // A cancelled dialog gives no path and nothing happens; Merge's result is not used here.
        Merge(ToPath(*path));
    }
}

bool MergeCommand::Merge(const std::filesystem::path& path) {
    switch (MapFileReading::KindOf(path)) {
    case MapFileReading::Kind::Missing:
        dialogs_.ShowMessage(QString("Карта %1 не найдена.").arg(ShownPath(path)));
        return false;
    case MapFileReading::Kind::NotRegular:
        dialogs_.ShowError(
            QString("Карта %1 не объединена: это не обычный файл.").arg(ShownPath(path)));
        return false;
    case MapFileReading::Kind::Regular:
        break;
    }
    // Their map lives only for the merge: the step keeps what it takes from it.
    auto theirs = std::make_unique<Map>();
    MapFileReading reading(path);
    if (const std::optional<QString> failure = reading.Read(
            [&](const MapMessageHandler& onMessage) { LoadMapFile(path, *theirs, onMessage); })) {
        dialogs_.ShowError(*failure);
        return false;
    }
    try {
        // The label is the file name alone, not the full path shown in the messages.
        document_.Merge(*theirs, ShownPath(path.filename()).toStdString());
    } catch (const std::exception& error) {
        dialogs_.ShowError(QString("Карта %1 не объединена.\n%2")
                               .arg(ShownPath(path), QString::fromUtf8(error.what())));
        return false;
    }
    theirs.reset();
    // Merged into a map without zones: show the first one it brought.
    Map& map = document_.EditedMap();
    if (view_.CurrentZone() == nullptr && map.Zones().Count() > 0) {
        view_.SetZone(&map.Zones()[0]);
    }
    emit Merged();
    // The notices come last, after the listeners of Merged have run.
    reading.ShowNotices(dialogs_);
    return true;
}

} // namespace orvelle
