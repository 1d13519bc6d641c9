#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <ctime>
#include <filesystem>
#include <sys/types.h>

// Notices when another program changes the open map's file (a sync folder, the game's
// downloader). It watches the file and its folder (a file replaced by a rename loses its watch,
// which is put back) and, once the file has been quiet for a moment, compares what the file is
// now (device, inode, size, modification time to the nanosecond) with what it was when the
// program itself last read or wrote it. The program's own saves are recorded so and never count,
// the atomic replace that gives the file a new inode included.
namespace orvelle {

class MapFileWatcher : public QObject {
    Q_OBJECT
public:
    enum class State {
        Known,   // as the program last read or wrote it, or as the user chose to keep it
        Changed, // written or replaced by another program
        Removed,
    };

    // How long the file must stay quiet before it is looked at: a downloader writes in pieces.
    static constexpr int kQuietMs = 500;

    explicit MapFileWatcher(QObject* parent = nullptr);

    // Watches the file (an empty path: none) and takes what it is now as known.
    void Follow(const std::filesystem::path& file);
    // Takes what the file is now as known: the user kept the map as it is or merged the file.
    void Acknowledge();

    const std::filesystem::path& File() const { return file_; }
    State CurrentState() const { return state_; }

signals:
    void StateChanged();

private:
    // What identifies the file's content without reading it.
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        timespec modified{};
        bool operator==(const Stamp& other) const;
    };
    static Stamp StampOf(const std::filesystem::path& file);

    // Something happened to the file or in its folder: wait until it has been quiet.
    void Touched();
    // It has been quiet: compare.
    void Look();
    // Watches the file again when it is there and not watched (a rename dropped the watch).
    void Rewatch();
    void SetState(State state);

    std::filesystem::path file_;
    QFileSystemWatcher watcher_;
    QTimer quiet_;
    Stamp known_;
    State state_ = State::Known;
};

} // namespace orvelle
