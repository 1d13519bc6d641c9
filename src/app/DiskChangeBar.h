#pragma once

#include "app/MapFileWatcher.h"

#include <QFrame>

class QLabel;
class QPushButton;

// The bar above the map that says when another program has changed or removed the open map's
// file, and offers what to do about it without stopping the user: "Перезагрузить" opens the file
// again (the save question first when the map has edits), "Объединить" merges it into the map as
// one undoable step, "Оставить" keeps the map as it is until the file changes again; for a
// removed file "Сохранить..." and "Оставить". It follows the map file of the file commands, whose
// reads and saves are the program's own. Borrows the file and merge commands.
namespace orvelle {

class FileCommands;
class MergeCommand;

class DiskChangeBar : public QFrame {
public:
    DiskChangeBar(FileCommands& files, MergeCommand& merge, QWidget* parent);

    MapFileWatcher& Watcher() { return watcher_; }

    void Reload();
    void Merge();
    void Keep();
    void Save();

private:
    void Sync();

    FileCommands& files_;
    MergeCommand& merge_;
    MapFileWatcher watcher_;
    QLabel* message_;
    QPushButton* reloadButton_;
    QPushButton* mergeButton_;
    QPushButton* saveButton_;
    QPushButton* keepButton_;
};

} // namespace orvelle
