#include "app/LeftLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

namespace {

bool RemoveEntry(const QString& lockFile, const QString& asideDirectory, bool directory) {
    if (!directory) {
        return QFile::remove(lockFile);
    }
    if (QDir().rmdir(lockFile)) {
        return true;
    }
    QDir().mkpath(asideDirectory);
    return QDir().rename(lockFile, QDir(asideDirectory).filePath(QFileInfo(lockFile).fileName()));
}

// A regular lock file the toolkit could not take: removed unless a live program holds it. The
// file is held by this check while it goes, so that a program starting meanwhile cannot take it,
// and only the file looked at goes, not one made in its place since.
bool RemoveUnlessHeld(const QString& lockFile, bool& held) {
    const QByteArray name = QFile::encodeName(lockFile);
    const int fd = open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT || QFile::remove(lockFile);
    }
    bool removed = false;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat opened {};
        struct stat named {};
        removed = fstat(fd, &opened) == 0 && lstat(name.constData(), &named) == 0 &&
                  opened.st_ino == named.st_ino && opened.st_dev == named.st_dev &&
                  unlink(name.constData()) == 0;
    } else if (errno == EWOULDBLOCK) {
        held = true;
    } else {
        // A file system without these locks: the toolkit has judged what the file says, and a
        // lock it could read names a live program of ours, or it would have taken it.
        qint64 pid = 0;
        QString host;
        QString application;
        held = QLockFile(lockFile).getLockInfo(&pid, &host, &application);
        removed = !held && QFile::remove(lockFile);
    }
    close(fd);
    return removed;
}

} // namespace

LeftLock TakeLeftLock(const QString& lockFile, const QString& asideDirectory) {
    LeftLock left;
    // The toolkit reads what a lock file says, and reading a FIFO would wait: what is no regular
    // file goes first.
    struct stat entry {};
    if (lstat(QFile::encodeName(lockFile).constData(), &entry) == 0 && !S_ISREG(entry.st_mode) &&
        !RemoveEntry(lockFile, asideDirectory, S_ISDIR(entry.st_mode))) {
        return left;
    }
    auto lock = std::make_unique<QLockFile>(lockFile);
    // Only the owner's end makes a lock stale here, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0) && (!RemoveUnlessHeld(lockFile, left.held) || !lock->tryLock(0))) {
        return left;
    }
    left.lock = std::move(lock);
    return left;
}

} // namespace orvelle
