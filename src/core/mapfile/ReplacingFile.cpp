#include "core/mapfile/ReplacingFile.h"

#include "core/mapfile/MapFileError.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {
namespace {

// The names of the temporary files that exist now, for a signal handler to remove. A slot is
// free (0), being filled (1) or holds a name (2); the handler reads only slots that hold one.
struct PendingName {
    std::atomic<int> state;
    char path[PATH_MAX];
};

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

constexpr int kPendingSlots = 8;
std::array<PendingName, kPendingSlots> pendingNames;

int RegisterPendingName(const std::filesystem::path& name) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    const std::string& text = error ? name.native() : absolute.native();
    if (text.size() >= PATH_MAX) {
        return -1;
    }
    for (int slot = 0; slot < kPendingSlots; ++slot) {
        PendingName& pending = pendingNames[static_cast<std::size_t>(slot)];
        int expected = 0;
        if (pending.state.compare_exchange_strong(expected, 1)) {
            std::memcpy(pending.path, text.c_str(), text.size() + 1);
            pending.state.store(2, std::memory_order_release);
            return slot;
        }
    }
    return -1;
}

void ReleasePendingName(int slot) {
    if (slot >= 0) {
        pendingNames[static_cast<std::size_t>(slot)].state.store(0, std::memory_order_release);
    }
}

// A short name of its own, so that it fits wherever the target's name fits.
std::string TemporaryName() {
    char name[32];
    std::snprintf(name, sizeof name, ".orvelle-%08x.tmp",
                  static_cast<unsigned>(std::random_device()()));
    return name;
}

} // namespace

std::filesystem::path ReplacingFile::FileReplaced(const std::filesystem::path& target) {
    std::filesystem::path path = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) {
            return path;
        }
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return path; // a loop: stat reports it
}

ReplacingFile::ReplacingFile(std::filesystem::path target, Temporary temporary)
    : ByteSink(256 * 1024), target_(std::move(target)), file_(FileReplaced(target_)) {
    directory_ = file_.parent_path();
    if (directory_.empty()) {
        directory_ = ".";
    }
    CheckTarget();
    if (temporary == Temporary::UnnamedWherePossible) {
        OpenUnnamed();
    }
    if (fd_ < 0) {
        OpenNamed();
    }
    if (replacing_) {
        // The owners first: changing them may clear the set-id bits that the mode then restores.
        // Only root may give a file away, and others only to a group of theirs; where the system
        // refuses, the new file stays the user's.
        if (owner_ != geteuid() || group_ != getegid()) {
            (void)(fchown(fd_, owner_, group_) == 0 ||
                   fchown(fd_, static_cast<uid_t>(-1), group_) == 0);
        }
        if (fchmod(fd_, mode_) != 0) {
            Fail("Cannot create file", errno);
        }
    }
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

void ReplacingFile::CheckTarget() {
    struct stat existing {};
    if (stat(file_.c_str(), &existing) != 0) {
        if (errno != ENOENT) {
            Fail("Cannot create file", errno);
        }
        return;
    }
    // Only the metadata is looked at: opening a FIFO or a device could block or do anything.
    if (S_ISDIR(existing.st_mode)) {
        Refuse(std::strerror(EISDIR));
    }
    if (!S_ISREG(existing.st_mode)) {
        Refuse("Not a regular file");
    }
    // Root may write any file, but a file that nobody may write is meant to stay as it is.
    int denied = 0;
    if (faccessat(AT_FDCWD, file_.c_str(), W_OK, AT_EACCESS) != 0) {
        denied = errno;
    } else if (geteuid() == 0 && (existing.st_mode & 0222) == 0) {
        denied = EACCES;
    }
    if (denied == EACCES || denied == EPERM) {
        Refuse("The file is read-only");
    }
    if (denied != 0) {
        Refuse(std::strerror(denied));
    }
    replacing_ = true;
    mode_ = existing.st_mode & 07777;
    owner_ = existing.st_uid;
    group_ = existing.st_gid;
}

void ReplacingFile::OpenUnnamed() {
    fd_ = open(directory_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        unnamed_ = true;
        return;
    }
    // Kernels and file systems without unnamed files answer with one of these.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        Fail("Cannot create file", errno);
    }
}

void ReplacingFile::OpenNamed() {
    for (int attempt = 0; fd_ < 0; ++attempt) {
        // Registered before it exists, so that no moment passes in which a signal would miss it.
        SetTemporaryName(directory_ / TemporaryName());
        fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            const int error = errno;
            DropTemporaryName();
            if (error != EEXIST || attempt >= 100) {
                Fail("Cannot create file", error);
            }
        }
    }
}

void ReplacingFile::SetTemporaryName(std::filesystem::path name) {
    temporary_ = std::move(name);
    pendingSlot_ = RegisterPendingName(temporary_);
}

void ReplacingFile::DropTemporaryName() {
    ReleasePendingName(pendingSlot_);
    pendingSlot_ = -1;
    temporary_.clear();
}

bool ReplacingFile::LinkUnnamed(const std::filesystem::path& name) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd_);
    if (linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    // Without /proc only a privileged process can link a descriptor itself.
    if (errno == ENOENT && linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        Fail("Cannot write file", errno);
    }
    return false;
}

void ReplacingFile::RemovePendingTemporaryFiles() noexcept {
    for (PendingName& pending : pendingNames) {
        if (pending.state.load(std::memory_order_acquire) == 2) {
            unlink(pending.path);
        }
    }
}

namespace {

std::atomic<void (*)(int)> signalHook{nullptr};

extern "C" void EndBySignal(int signal) {
    ReplacingFile::RemovePendingTemporaryFiles();
    if (void (*hook)(int) = signalHook.load(); hook != nullptr) {
        hook(signal);
    }
    std::raise(signal); // the handler was reset to the default on entry
}

} // namespace

void ReplacingFile::RemoveTemporaryFilesOnSignals(void (*alsoOnSignal)(int signal)) {
    signalHook = alsoOnSignal;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        // A signal the caller chose to ignore (nohup, a background job) stays ignored.
        if (previous.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = EndBySignal;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}
void ReplacingFile::Discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        DropTemporaryName();
    }
}

void ReplacingFile::Fail(const char* what, int error) {
    Throw(what, std::strerror(error));
}

void ReplacingFile::Refuse(const char* reason) {
    Throw("Cannot write file", reason);
}

void ReplacingFile::Throw(const char* what, const char* reason) {
    Discard();
    std::string message = std::string(what) + " \"" + target_.string() + "\"";
    if (file_ != target_) {
        message += " (a link to \"" + file_.string() + "\")";
    }
    throw MapFileError(message + ". " + reason);
}

void ReplacingFile::Drain(std::string_view bytes) {
    if (fd_ < 0) {
        Fail("Cannot write file", EBADF);
    }
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail("Cannot write file", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void ReplacingFile::Commit() {
    Flush();
    if (fsync(fd_) != 0) {
        Fail("Cannot write file", errno);
    }
    if (unnamed_) {
        // A new file takes its name at once, and only if nobody took it meanwhile; an existing
        // one is replaced through a name of the temporary's own, as rename needs one.
        if (!replacing_ && LinkUnnamed(file_)) {
            close(fd_); // the content is on the disk already
            fd_ = -1;
        } else {
            for (int attempt = 0; temporary_.empty(); ++attempt) {
                SetTemporaryName(directory_ / TemporaryName());
                if (!LinkUnnamed(temporary_)) {
                    DropTemporaryName();
                    if (attempt >= 100) {
                        Fail("Cannot write file", EEXIST);
                    }
                }
            }
        }
    }
    if (fd_ >= 0) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) {
            Fail("Cannot write file", errno);
        }
    }
    if (!temporary_.empty()) {
        if (rename(temporary_.c_str(), file_.c_str()) != 0) {
            Fail("Cannot write file", errno);
        }
        DropTemporaryName();
    }
    // The new name must reach the disk too, or a crash could bring back the old file.
    const int directory = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        (void)fsync(directory);
        close(directory);
    }
}

} // namespace orvelle
