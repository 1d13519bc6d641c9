/*
 * Watches one file for outside changes. Follow replaces all earlier watches with the file's
 * folder, plus the link target's folder when that differs, and records the file's current stamp as
 * known. Every file or folder signal calls Touched, which restarts the single-shot quiet timer, so
 * a burst of changes ends in one Look kQuietMs after the last. Look compares a fresh stat stamp
 * with the known one and sets Known, Changed or Removed. StateChanged fires only when the state
 * actually differs. Acknowledge cancels a pending Look and retakes the stamp.
 */
#include "app/MapFileWatcher.h"

#include <QFile>
#include <QStringList>
#include <sys/stat.h>
#include <system_error>

namespace orvelle {

namespace {

QString WatchName(const std::filesystem::path& path) {
    // Gives the same string for the same path each time, so Rewatch's contains() check matches the
    // path that addPath was given.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace

bool MapFileWatcher::Stamp::operator==(const Stamp& other) const {
    if (exists != other.exists) {
        return false;
    }
    // Two missing files are equal whatever their other fields hold. Two present files must match
    // on all five values, so a replace with the same size and time still differs by inode.
    return !exists ||
           (device == other.device && inode == other.inode && size == other.size &&
            modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec);
}

MapFileWatcher::Stamp MapFileWatcher::StampOf(const std::filesystem::path& file) {
    Stamp stamp;
    struct stat status {};
    // The file a link names, as saving replaces it.
    if (!file.empty() && ::stat(file.c_str(), &status) == 0) {
        stamp.exists = true;
        stamp.device = status.st_dev;
        stamp.inode = status.st_ino;
        stamp.size = status.st_size;
        stamp.modified = status.st_mtim;
    }
    return stamp;
}

MapFileWatcher::MapFileWatcher(QObject* parent) : QObject(parent) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    connect(&quiet_, &QTimer::timeout, this, [this] { Look(); });
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { Touched(); });
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Touched(); });
}

void MapFileWatcher::Follow(const std::filesystem::path& file) {
    if (file != file_) {
        if (const QStringList watched = watcher_.files() + watcher_.directories();
            !watched.isEmpty()) {
            // Drops file and folder watches alike, so only the new file's paths are watched
            // afterwards.
            watcher_.removePaths(watched);
        }
        file_ = file;
        if (!file_.empty()) {
            // The folder sees a file put in place by a rename, and the file's removal; the folder
            // of the file a link names sees those of the file itself.
            std::error_code error;
            const std::filesystem::path folder =
                std::filesystem::absolute(file_, error).parent_path();
            QStringList folders;
            if (!folder.empty()) {
                folders << WatchName(folder);
            }
            const std::filesystem::path target = std::filesystem::canonical(file_, error);
            // canonical sets error when the file does not exist yet or the link is broken; then
            // only the absolute path's folder is watched.
            if (!error && target.parent_path() != folder) {
                folders << WatchName(target.parent_path());
            }
            if (!folders.isEmpty()) {
                watcher_.addPaths(folders);
            }
        }
    }
    // Runs even when the path is unchanged: a lost file watch is put back and the current stamp
    // becomes the known one.
    Rewatch();
    Acknowledge();
}

void MapFileWatcher::Acknowledge() {
    // A Look still queued from an earlier change is dropped, so it cannot run after the stamp is
    // retaken.
    quiet_.stop();
    known_ = StampOf(file_);
    SetState(State::Known);
}

void MapFileWatcher::Touched() {
    Rewatch();
    quiet_.start();
}

void MapFileWatcher::Rewatch() {
    std::error_code error;
    if (!file_.empty() && !watcher_.files().contains(WatchName(file_)) &&
        std::filesystem::exists(file_, error)) {
        watcher_.addPath(WatchName(file_));
    }
}

void MapFileWatcher::Look() {
    Rewatch();
    const Stamp now = StampOf(file_);
    if (now == known_) {
        // As it was (also when the other program put it back).
        SetState(State::Known);
    } else {
        SetState(now.exists ? State::Changed : State::Removed);
    }
}

void MapFileWatcher::SetState(State state) {
    if (state != state_) {
        state_ = state;
        emit StateChanged();
    }
}

} // namespace orvelle
