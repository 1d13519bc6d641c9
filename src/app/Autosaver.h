#pragma once

#include "core/edit/SnapshotWriter.h"
#include "core/model/Notifier.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLockFile;

// Keeps a recovery copy of a map with unsaved changes: every few seconds (at most once per
// interval, and only when the map changed since the last copy) the map is copied and written on a
// worker thread into the recovery directory, never over the user's own file, together with the
// name of the map file it belongs to. A lock held while the program runs tells the copies of
// runs that ended abnormally from those of runs still going. The copy goes when the map has no
// unsaved changes any more and when the program ends normally. When copies cannot be written
// (the directory is a file, full or read-only) it says so once, and once more when they can again.
namespace orvelle {

class MapDocument;

class Autosaver : public QObject {
public:
    // A copy left by a run that did not end normally.
    struct LeftCopy {
        QString copy; // the recovery copy, a map file
        // The file the map belonged to, as recorded (bytes, not checked); empty for a map never
        // saved.
        std::filesystem::path mapFileName;
        QDateTime written;
        QString id;
    };

    // The longest interval between copies, a day: more could not be timed.
    static constexpr int kMaxIntervalSeconds = 24 * 60 * 60;

    // mapFileName tells which file the map belongs to at the moment of each copy.
    Autosaver(MapDocument& document, QString directory,
              std::function<std::filesystem::path()> mapFileName, QObject* parent);
    ~Autosaver() override;

    // Whether news stays for the user to see (copies failing), or may go after a while.
    enum class NewsKind { Lasting, Passing };
    // Receives the news when copies start failing (why), when they work again, and when a copy
    // cannot record its map's file name.
    std::function<void(const QString& news, NewsKind kind)> onNews;

    // Seconds between copies, at most kMaxIntervalSeconds; 0 turns copying off (and removes this
    // run's copy).
    void SetInterval(int seconds);
    int Interval() const { return interval_; }
    // Copies now when the map changed since the last copy (what the timer does).
    void SaveNow();
    // Waits for the copy under way; for the end of the program and for tests.
    void Wait();
    // The map was replaced: blank zones for the next copy are made ahead.
    void MapReplaced();
    // The program ends normally: this run's copy goes.
    void Discard();

    // Copies of runs that ended abnormally, newest first; each stays locked for this run until
    // it is adopted, removed or kept aside.
    std::vector<LeftCopy> TakeLeftCopies();
    // The copy was read into the document: it becomes this run's copy, so that it is not lost
    // before this run writes its own.
    void Adopt(const LeftCopy& left);
    void Remove(const LeftCopy& left);
    // Moves a copy that cannot be read aside, into "damaged" in the directory; gives its place.
    QString KeepAside(const LeftCopy& left);

    QString CopyFileName() const;

private:
    void Tick();
    void Collect();
    void HistoryChanged();
    // Each gives what went wrong, empty when nothing did.
    QString Claim();
    QString WriteInfo(const std::filesystem::path& mapFileName);
    // Tells whether the last attempt failed, and why; news go out when that changes.
    void SetTrouble(const QString& trouble);
    QString PathOf(const QString& id, const char* suffix) const;
    void ReleaseLock(const QString& id);

    MapDocument& document_;
    QString directory_;
    std::function<std::filesystem::path()> mapFileName_;
    QString id_;
    std::unique_ptr<QLockFile> lock_;
    std::vector<std::unique_ptr<QLockFile>> leftLocks_;
    SnapshotWriter writer_;
    QTimer timer_;
    QTimer collector_;
    int interval_ = 0;
    // The document state the copy on disk holds; none before the first copy.
    std::optional<uint64_t> copied_;
    std::optional<std::filesystem::path> infoNames_;
    QString trouble_;
    Connection historyChanged_;
};

} // namespace orvelle
