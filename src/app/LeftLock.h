#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The lock of a recovery copy left by another run. A running program holds its lock file open and
// locked by the system (flock) until it ends, whatever the file says; so a lock that no one holds,
// and an entry that is no lock file at all (a directory, a FIFO, a link), names no live program,
// even when it cannot be read or names a live process, and is cleared.
namespace orvelle {

struct LeftLock {
    bool held = false; // a live program holds it: its copy is not to be offered
    // The lock, now this run's; none when held, or when a stale entry could not be removed.
    std::unique_ptr<QLockFile> lock;
};

// Never follows a link or opens a FIFO. A directory that is not empty is moved into the aside
// directory rather than deleted.
LeftLock TakeLeftLock(const QString& lockFile, const QString& asideDirectory);

} // namespace orvelle
