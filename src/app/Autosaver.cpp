#include "app/Autosaver.h"

#include "app/FileCommands.h"
#include "app/LeftLock.h"
#include "core/edit/MapDocument.h"
#include "core/settings/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>

namespace orvelle {

namespace {

constexpr char kSection[] = "recovery";
// How often a write under way is looked at.
constexpr int kCollectMs = 200;

} // namespace

Autosaver::Autosaver(MapDocument& document, QString directory,
                     std::function<std::filesystem::path()> mapFileName, QObject* parent)
    : QObject(parent), document_(document), directory_(std::move(directory)),
      mapFileName_(std::move(mapFileName)) {
    id_ = QString("%1-%2")
              .arg(QCoreApplication::applicationPid())
              .arg(QDateTime::currentMSecsSinceEpoch());
    lock_ = std::make_unique<QLockFile>(PathOf(id_, ".lock"));
    connect(&timer_, &QTimer::timeout, this, [this] { SaveNow(); });
    collector_.setInterval(kCollectMs);
    connect(&collector_, &QTimer::timeout, this, [this] { Collect(); });
    historyChanged_ = document.historyChanged.Connect([this](MapDocument&) { HistoryChanged(); });
}

Autosaver::~Autosaver() {
    writer_.Wait();
}

QString Autosaver::PathOf(const QString& id, const char* suffix) const {
    return QDir(directory_).filePath(id + suffix);
}

QString Autosaver::CopyFileName() const {
    return PathOf(id_, ".qmap");
}

void Autosaver::SetInterval(int seconds) {
    interval_ = std::clamp(seconds, 0, kMaxIntervalSeconds);
    if (interval_ == 0) {
        timer_.stop();
        Discard();
    } else {
        timer_.start(interval_ * 1000);
    }
}

void Autosaver::SaveNow() {
    Collect();
    if (!document_.Modified() || (copied_ && *copied_ == document_.State())) {
        return;
    }
    QString trouble = Claim();
    // The name goes first, so that no copy is ever found without the file it belongs to (and
    // never with another file's name, left by an earlier record).
    if (trouble.isEmpty()) {
        trouble = WriteInfo(mapFileName_());
    }
    if (!trouble.isEmpty()) {
        SetTrouble(trouble);
        return;
    }
    if (writer_.Start(document_, ToPath(CopyFileName()))) {
        collector_.start();
    } // else the previous copy is still being written: the next tick tries again
}

void Autosaver::Collect() {
    if (writer_.Busy()) {
        return;
    }
    collector_.stop();
    if (const auto outcome = writer_.TakeOutcome()) {
        if (outcome->error.empty()) {
            copied_ = outcome->state;
        }
        SetTrouble(QString::fromUtf8(outcome->error));
    }
}

void Autosaver::SetTrouble(const QString& trouble) {
    const bool news = trouble.isEmpty() != trouble_.isEmpty();
    trouble_ = trouble;
    if (news && onNews) {
        onNews(trouble.isEmpty()
                   ? QString("Копии для восстановления снова записываются.")
                   : QString("Копии для восстановления не записываются: %1").arg(trouble),
               trouble.isEmpty() ? NewsKind::Passing : NewsKind::Lasting);
    }
}

void Autosaver::Wait() {
    writer_.Wait();
    Collect();
}

void Autosaver::MapReplaced() {
    if (interval_ > 0) {
        writer_.Prepare(document_);
    }
}

void Autosaver::HistoryChanged() {
    // Undone back to the saved state, or saved: nothing is left to recover.
    if (!document_.Modified() && (copied_ || QFileInfo::exists(CopyFileName()))) {
        Discard();
    }
}

void Autosaver::Discard() {
    writer_.Wait();
    Collect();
    QFile::remove(CopyFileName());
    QFile::remove(PathOf(id_, ".ini"));
    copied_.reset();
    infoNames_.reset();
}

QString Autosaver::WriteInfo(const std::filesystem::path& mapFileName) {
    const QString info = PathOf(id_, ".ini");
    if (infoNames_ == mapFileName && QFileInfo::exists(info)) {
        return {};
    }
    // A name the record would not give back as it is would lead the recovered map to another
    // file: the copy then belongs to none, and the user names one when saving it.
    const bool kept = IniFile::KeepsValue(mapFileName.native());
    try {
        IniFile file(ToPath(info));
        file.WriteString(kSection, "map", kept ? mapFileName.native() : std::string());
        file.Save();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    infoNames_ = mapFileName;
    if (!kept && onNews) {
        onNews(QString("Копия для восстановления не запомнит файл карты %1: такое имя не "
                       "хранится в записи.")
                   .arg(ShownPath(mapFileName)),
               NewsKind::Passing);
    }
    return {};
}

std::vector<Autosaver::LeftCopy> Autosaver::TakeLeftCopies() {
    std::vector<LeftCopy> found;
    const QDir dir(directory_);
    for (const QFileInfo& info : dir.entryInfoList({"*.ini"}, QDir::Files)) {
        const QString id = info.completeBaseName();
        if (id == id_) {
            continue;
        }
        LeftLock left = TakeLeftLock(PathOf(id, ".lock"), dir.filePath("damaged"));
        if (left.held) {
            continue; // a run still going
        }
        const QString copy = PathOf(id, ".qmap");
        if (!QFileInfo(copy).isFile()) {
            // Its run ended before its first copy was written.
            QFile::remove(info.filePath());
            continue; // the lock goes with `left`
        }
        const IniFile record(ToPath(info.filePath()));
        found.push_back(
            {copy, record.ReadString(kSection, "map", ""), QFileInfo(copy).lastModified(), id});
        // A lock that could not be cleared leaves the copy offered all the same, unguarded.
        if (left.lock) {
            leftLocks_.push_back(std::move(left.lock));
        }
    }
    std::sort(found.begin(), found.end(),
              [](const LeftCopy& a, const LeftCopy& b) { return a.written > b.written; });
    return found;
}

QString Autosaver::Claim() {
    // Made on the first copy, so that a run that never edits leaves no trace.
    if (!QDir().mkpath(directory_)) {
        return QString("не удалось создать папку %1.").arg(QDir::toNativeSeparators(directory_));
    }
    if (!lock_->isLocked() && !lock_->tryLock(0)) {
        return QString("не удалось создать файл %1.")
            .arg(QDir::toNativeSeparators(lock_->fileName()));
    }
    return {};
}

void Autosaver::Adopt(const LeftCopy& left) {
    writer_.Wait();
    Collect();
    QString trouble = Claim();
    QFile::remove(CopyFileName());
    QFile::rename(left.copy, CopyFileName());
    QFile::remove(PathOf(left.id, ".ini"));
    if (trouble.isEmpty()) {
        trouble = WriteInfo(mapFileName_());
    }
    SetTrouble(trouble);
    if (trouble.isEmpty()) {
        copied_ = document_.State();
    }
    ReleaseLock(left.id);
}

void Autosaver::Remove(const LeftCopy& left) {
    QFile::remove(left.copy);
    QFile::remove(PathOf(left.id, ".ini"));
    ReleaseLock(left.id);
}

QString Autosaver::KeepAside(const LeftCopy& left) {
    QDir dir(directory_);
    dir.mkpath("damaged");
    const QString kept = dir.filePath("damaged/" + left.id + ".qmap");
    QFile::rename(left.copy, kept);
    QFile::rename(PathOf(left.id, ".ini"), dir.filePath("damaged/" + left.id + ".ini"));
    ReleaseLock(left.id);
    return kept;
}

void Autosaver::ReleaseLock(const QString& id) {
    const QString name = PathOf(id, ".lock");
    const auto lock = std::find_if(leftLocks_.begin(), leftLocks_.end(),
                                   [&](const auto& l) { return l->fileName() == name; });
    if (lock != leftLocks_.end()) {
        (*lock)->unlock();
        leftLocks_.erase(lock);
    }
}

} // namespace orvelle
