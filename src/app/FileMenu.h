#pragma once

class QMenu;
class QWidget;

// The "Файл" menu: open, the recent maps, save, merge, the export of marked locations, the zone
// picture and exit, each handed to the command that does it; the recent maps follow the file
// commands. Borrows the commands, the view, the skin, the dialogs, the window and the menu.
namespace orvelle {

class FileCommands;
class MergeCommand;
class Skin;
class UserDialogs;
class ZoneView;

class FileMenu {
public:
    FileMenu(FileCommands& files, MergeCommand& merge, const ZoneView& view, const Skin& skin,
             UserDialogs& dialogs, QWidget& window, QMenu& menu);
    FileMenu(const FileMenu&) = delete;
    FileMenu& operator=(const FileMenu&) = delete;

private:
    FileCommands& files_;
    QMenu* recent_;
};

} // namespace orvelle
