#pragma once

#include "settings/RecentMaps.h"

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

    // The file the map was read from or last saved to; empty while no file holds it.
    const QString& MapFileName() const { return mapFileName_; }
    RecentMaps& Recent() { return recent_; }

    // Reads the map file in place of the current map, after offering to save unsaved changes.
    // false when nothing was read (cancelled, missing, damaged); the map and its file name then
    // stay as they were. Every error names the file.
    bool Open(const QString& path);
    // Opens the map the program starts on; a map that is not there is said so, naming it.
    void OpenAtStart(const QString& path);
    // Reads a recovery copy in place of the current map; the map then belongs to mapFileName and
    // counts as unsaved. false, with the reader's message shown, when the copy cannot be read.
    bool OpenRecovered(const QString& copy, const QString& mapFileName);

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

private:
    // Reads the file into the document; false and an error box naming the file on failure.
    bool Read(const QString& path);
    // Writes the whole map or its export; false and an error box when writing failed.
    bool Write(const QString& path, bool exportOnly);
    void Remember(const QString& path);

    MapDocument& document_;
    ZoneView& view_;
    UserDialogs& dialogs_;
    QString mapFileName_;
    RecentMaps recent_;
};

// The native path of a file name from the widgets.
std::filesystem::path ToPath(const QString& fileName);

} // namespace orvelle
