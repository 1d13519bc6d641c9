#pragma once

#include "core/settings/RecentMaps.h"

#include <QObject>
#include <QString>
#include <filesystem>

class QMenu;
class QWidget;

// The "Файл" commands: opening a map, saving it, exporting its marked locations, the question
// before a modified map is replaced or closed, and the recent maps. Knows which file the map in
// the document belongs to: the caption, the settings and the close question all take it from
// here, so they name the map actually loaded. Borrows the document, the view and the dialogs.
namespace orvelle {

class MapDocument;
class UserDialogs;
class ZoneView;

class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(MapDocument& document, ZoneView& view, UserDialogs& dialogs, QObject* parent);

    // The file the map was read from or last saved to, by the bytes that name it on disk (they
    // need not be UTF-8); empty while no file holds it.
    const std::filesystem::path& MapFileName() const { return mapFileName_; }
    const RecentMaps& Recent() const { return recent_; }
    // Puts in the list read from the settings; the menu follows.
    void SetRecent(RecentMaps recent);

    // Reads the map file in place of the current map, after offering to save unsaved changes.
    // false when nothing was read (cancelled, missing, not a regular file, damaged); the map and
    // its file name then stay as they were. A missing file is not reported here; every other
    // error names the file.
    bool Open(const std::filesystem::path& path);
    // Opens the map the program starts on; a map that is not there is said so, naming it.
    void OpenAtStart(const std::filesystem::path& path);
    // Reads a recovery copy in place of the current map; the map then belongs to mapFileName and
    // counts as unsaved. false, with the reader's message shown, when the copy cannot be read.
    bool OpenRecovered(const std::filesystem::path& copy, const std::filesystem::path& mapFileName);

    // "Открыть...", "Сохранить..." (which offers the map's own file name) and the export.
    void OpenCommand();
    void SaveCommand();
    void ExportCommand();
    // Asks "Сохранить карту?" when the map has unsaved changes and saves on Yes; false when the
    // action that asked is not to go on (Cancel, or a save that failed or was cancelled).
    bool SaveChangesFirst();

    // Fills the "Последние карты" menu: the newest first, maps no longer there disabled.
    void FillRecentMenu(QMenu& menu);

signals:
    // The map now belongs to another file, or the recent list changed.
    void MapFileChanged();
    // A map was read in place of the previous one.
    void MapReplaced();
    // The program has just read or written the map's file (MapFileName), or taken another one
    // for it: a map was opened, saved, or recovered for that file. Whatever it holds now is known.
    void MapFileSynced();

private:
    // Opens the file, or says that it is not there.
    void OpenOrSayMissing(const std::filesystem::path& path);
    // Reads the file into the document; false and an error box naming the file on failure.
    bool Read(const std::filesystem::path& path);
    // Writes the whole map or its export; false and an error box when writing failed.
    bool Write(const std::filesystem::path& path, bool exportOnly);
    void Remember(const std::filesystem::path& path);

    MapDocument& document_;
    ZoneView& view_;
    UserDialogs& dialogs_;
    std::filesystem::path mapFileName_;
    RecentMaps recent_;
};

// The native path of a file name from the widgets, as the toolkit itself would open it.
std::filesystem::path ToPath(const QString& fileName);
// A path as the user reads it. A name that is not UTF-8 shows its stray bytes as replacement
// characters; the file is still found by its bytes, which the program keeps.
QString ShownPath(const std::filesystem::path& path);

} // namespace orvelle
