#include "mapfile/ReplacingFile.h"

#include "mapfile/MapFileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

ReplacingFile::ReplacingFile(std::filesystem::path target)
    : ByteSink(256 * 1024), target_(std::move(target)) {
    std::filesystem::path directory = target_.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    // An existing target keeps its permissions; a new one gets the usual ones under the umask.
    struct stat existing {};
    const bool replacing = stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    std::random_device seed;
    std::minstd_rand random(seed());
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = directory / ("." + target_.filename().string() + "." +
                                  std::to_string(random() % 1000000000u) + ".tmp");
        fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt >= 100)) {
            const int error = errno;
            temporary_.clear();
            Fail("Cannot create file", error);
        }
    }
    if (replacing && fchmod(fd_, existing.st_mode & 07777) != 0) {
        Fail("Cannot create file", errno);
    }
}

ReplacingFile::~ReplacingFile() {
    Discard();
}

void ReplacingFile::Discard() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void ReplacingFile::Fail(const char* what, int error) {
    Discard();
    throw MapFileError(std::string(what) + " \"" + target_.string() + "\". " +
                       std::strerror(error));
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
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        Fail("Cannot write file", errno);
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail("Cannot write file", errno);
    }
    temporary_.clear();
}

} // namespace orvelle
