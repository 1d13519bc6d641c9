#pragma once

#include <QObject>
#include <filesystem>

class QMainWindow;

// Opens the map the program starts on, or first offers a recovery copy in its place, once the
// window has painted for the first time: a message about the map then shows over a window and not
// over nothing. Shows from the window system (a restore from minimized) and from the notification
// area start nothing. Borrows everything it uses.
namespace orvelle {

class Autosaver;
class FileCommands;
class NotificationTray;
class UserDialogs;

class MapStartUp : public QObject {
public:
    MapStartUp(QMainWindow& window, std::filesystem::path startMapFile, Autosaver& autosaver,
               FileCommands& files, UserDialogs& dialogs, const NotificationTray& tray);

    // The start map is opened (or its absence reported).
    bool Started() const { return started_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Start();

    QMainWindow& window_;
    std::filesystem::path startMapFile_;
    Autosaver& autosaver_;
    FileCommands& files_;
    UserDialogs& dialogs_;
    const NotificationTray& tray_;
    bool started_ = false;
};

} // namespace orvelle
