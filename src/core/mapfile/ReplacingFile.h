#pragma once

#include "core/mapfile/ByteSink.h"

#include <filesystem>
#include <string>
#include <sys/types.h>

// A file written beside its target and put in the target's place only when complete; every file
// the program writes (maps, exports, settings) goes through it. A target that is a symbolic link
// is followed, and the file it names is replaced in that file's own directory. A target that
// exists but is not a regular file, or that the user may not write, is refused before anything
// is written. The content goes into an unnamed file that is linked into place when complete, so
// a killed program leaves nothing behind; where the file system has no unnamed files, into a
// hidden temporary file beside the target, removed on every failure. An existing file keeps its
// permissions. Until Commit succeeds the target is untouched. Errors are MapFileError naming the
// target and the reason.
namespace orvelle {

class ReplacingFile final : public ByteSink {
public:
    enum class Temporary {
        UnnamedWherePossible,
        Named, // what file systems without unnamed files get; tests ask for it to cover that way
    };

    explicit ReplacingFile(std::filesystem::path target,
                           Temporary temporary = Temporary::UnnamedWherePossible);
    ~ReplacingFile() override;

    // Writes out what is buffered, flushes it to disk and puts the file in the target's place.
    void Commit();

    // The file a save to the target replaces: the target with its symbolic links followed, link
    // after link, whether or not the last of them names an existing file.
    static std::filesystem::path FileReplaced(const std::filesystem::path& target);

    // Removes the named temporary files of the saves in progress, for a handler of a signal that
    // ends the program. Async-signal-safe.
    static void RemovePendingTemporaryFiles() noexcept;
    // For a program that ends when asked to: SIGINT, SIGTERM and SIGHUP (those not ignored, as by
    // nohup) remove the pending temporary files, call `alsoOnSignal` when given (it must be
    // async-signal-safe), then end the program as the signal would have.
    static void RemoveTemporaryFilesOnSignals(void (*alsoOnSignal)(int signal) = nullptr);

protected:
    void Drain(std::string_view bytes) override;

private:
    void CheckTarget();
    void OpenUnnamed();
    void OpenNamed();
    // Gives the unnamed file the name; false when the name is taken.
    bool LinkUnnamed(const std::filesystem::path& name);
    void SetTemporaryName(std::filesystem::path name);
    void DropTemporaryName();
    [[noreturn]] void Fail(const char* what, int error);
    [[noreturn]] void Refuse(const char* reason);
    [[noreturn]] void Throw(const char* what, const char* reason);
    void Discard();

    std::filesystem::path target_;    // as the caller named it, for messages
    std::filesystem::path file_;      // the file replaced: the target with its links followed
    std::filesystem::path directory_; // where the file is
    std::filesystem::path temporary_; // the temporary file's name while it has one
    int pendingSlot_ = -1;            // where RemovePendingTemporaryFiles finds that name
    int fd_ = -1;
    bool unnamed_ = false;
    bool replacing_ = false; // the file exists; then its permissions and owners:
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
};

} // namespace orvelle
