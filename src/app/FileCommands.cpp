/*
 * Runs the file commands against the document and the view, and keeps mapFileName_ as the file the
 * loaded map belongs to. Open, OpenRecovered and the save commands all end in Read or Write. The
 * file name and the recent list change only after those succeed, and MapFileSynced goes out last,
 * once the name is set. Read detaches the view before loading and points it at the first zone
 * afterwards. Remember feeds the recent list and announces it with MapFileChanged.
 */
#include "app/FileCommands.h"

#include "app/MapFileReading.h"
#include "app/ProgressWindow.h"
#include "app/UserDialogs.h"
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "core/model/Map.h"
#include "core/view/ZoneView.h"
#include "core/view/ZoneViewUpdate.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <exception>
#include <optional>
#include <system_error>

namespace orvelle {

namespace {

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code form does not throw: a path that cannot be checked counts as absent.
    return std::filesystem::exists(path, error);
}

} // namespace

std::filesystem::path ToPath(const QString& fileName) {
    // encodeName gives the bytes the toolkit uses for the name on disk, and they are kept as they
    // are.
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

QString ShownPath(const std::filesystem::path& path) {
    return QDir::toNativeSeparators(QString::fromUtf8(path.native()));
}

FileCommands::FileCommands(MapDocument& document, ZoneView& view, UserDialogs& dialogs,
                           QObject* parent)
    : QObject(parent), document_(document), view_(view), dialogs_(dialogs) {}

void FileCommands::SetRecent(RecentMaps recent) {
    recent_ = std::move(recent);
    emit MapFileChanged();
}

bool FileCommands::Open(const std::filesystem::path& path) {
    switch (MapFileReading::KindOf(path)) {
    // A missing file is left to the caller: OpenOrSayMissing checks again and reports it.
    case MapFileReading::Kind::Missing:
        return false;
    case MapFileReading::Kind::NotRegular:
        dialogs_.ShowError(
            QString("Карта %1 не открыта: это не обычный файл.").arg(ShownPath(path)));
        return false;
    case MapFileReading::Kind::Regular:
        break;
    }
    // Reading replaces the map, so unsaved edits of the current one are offered for saving first.
    if (!SaveChangesFirst() || !Read(path)) {
        return false;
    }
    // The name is set only after a successful read, so a failed or cancelled open keeps the old
    // name.
    mapFileName_ = path;
    Remember(path);
    emit MapFileSynced();
    return true;
}

void FileCommands::OpenAtStart(const std::filesystem::path& path) {
    if (!path.empty()) {
        OpenOrSayMissing(path);
    }
}

void FileCommands::OpenOrSayMissing(const std::filesystem::path& path) {
    // The file may have gone since it was last seen.
    if (!Open(path) && !Exists(path)) {
        dialogs_.ShowMessage(QString("Карта %1 не найдена.").arg(ShownPath(path)));
    }
}

bool FileCommands::OpenRecovered(const std::filesystem::path& copy,
                                 const std::filesystem::path& mapFileName) {
    if (!Read(copy)) {
        return false;
    }
    // The copy holds edits its map file never got.
    document_.MarkUnsaved();
    mapFileName_ = mapFileName;
    // Remember is not called here, so MapFileChanged is sent directly for the new name.
    emit MapFileChanged();
    emit MapFileSynced();
    return true;
}

bool FileCommands::Read(const std::filesystem::path& path) {
    // Reading frees the old zones: nothing may point into them any more.
    view_.SetZone(nullptr);
    MapFileReading reading(path);
    std::optional<QString> failure;
    {
        // The update guard covers only the load, and it closes before the view is given a zone.
        const ZoneViewUpdate update(view_);
        failure = reading.Read(
            [&](const MapMessageHandler& onMessage) { document_.Load(path, onMessage); });
    }
    if (failure) {
        // A failed read leaves the view with no zone.
        view_.SetZone(nullptr);
        dialogs_.ShowError(*failure);
        return false;
    }
    Map& map = document_.EditedMap();
    // A map without zones leaves the view without a zone; otherwise the first zone is shown.
    view_.SetZone(map.Zones().Count() > 0 ? &map.Zones()[0] : nullptr);
    emit MapReplaced();
    reading.ShowNotices(dialogs_);
    return true;
}

bool FileCommands::SaveChangesFirst() {
    if (!document_.Modified()) {
        return true;
    }
    switch (dialogs_.AskSaveMap()) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::No:
        return true;
    case SaveAnswer::Yes:
        break;
    }
    // A map that no file holds yet needs a name first.
    std::filesystem::path path = mapFileName_;
    if (path.empty()) {
        const auto chosen = dialogs_.ChooseFile(FileDialogKind::SaveMap, QString());
        if (!chosen) {
            return false;
        }
        path = ToPath(*chosen);
    }
    // This writes the whole map, not an export, so the document can then be marked saved.
    if (!Write(path, false)) {
        return false;
    }
    document_.MarkSaved();
    mapFileName_ = path;
    Remember(path);
    emit MapFileSynced();
    return true;
}

bool FileCommands::Write(const std::filesystem::path& path, bool exportOnly) {
    ShowProgressMessage("Идёт сохранение...");
    try {
        SaveMapFile(document_.EditedMap(), path,
                    exportOnly ? SaveMode::ExportOnly : SaveMode::Full);
    } catch (const std::exception& error) {
        // The progress message is hidden on both paths, before any error box appears.
        HideProgressMessage();
        dialogs_.ShowError(QString::fromUtf8(error.what()));
        return false;
    }
    HideProgressMessage();
    return true;
}

void FileCommands::OpenCommand() {
    if (const auto path = dialogs_.ChooseFile(FileDialogKind::OpenMap, QString())) {
        Open(ToPath(*path));
    }
}

void FileCommands::SaveCommand() {
    const QString offered = mapFileName_.empty() ? QString() : ShownPath(mapFileName_);
    const auto chosen = dialogs_.ChooseFile(FileDialogKind::SaveMap, offered);
    if (!chosen) {
        return;
    }
    // The name offered, taken as it is, is the map's own file even where the dialog could not
    // show its bytes.
    const std::filesystem::path path =
        !offered.isEmpty() && *chosen == offered ? mapFileName_ : ToPath(*chosen);
    if (!Write(path, false)) {
        return;
    }
    // The file now holds every change; only an export leaves the mark alone.
    document_.MarkSaved();
    mapFileName_ = path;
    Remember(path);
    emit MapFileSynced();
}

void FileCommands::ExportCommand() {
    if (const auto path = dialogs_.ChooseFile(FileDialogKind::ExportMap, QString())) {
        // An export changes neither the saved mark, the file name nor the recent list.
        Write(ToPath(*path), true);
    }
}

void FileCommands::Remember(const std::filesystem::path& path) {
    recent_.Add(path);
    emit MapFileChanged();
}

void FileCommands::FillRecentMenu(QMenu& menu) {
    menu.clear();
    const auto& paths = recent_.Paths();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        QAction* item =
            menu.addAction(QString("&%1 %2").arg(i + 1).arg(ShownPath(paths[i]).replace('&', "&&")),
                           this, [this, path = paths[i]] { OpenOrSayMissing(path); });
        item->setEnabled(recent_.Exists(i));
    }
    menu.setEnabled(!paths.empty());
}

} // namespace orvelle
