#pragma once

#include "mapfile/ByteSink.h"

#include <filesystem>
#include <string>

// A file written beside its target and put in the target's place only when complete: written into
// a temporary file in the target's directory, flushed to disk and then renamed over the target.
// Until Commit succeeds the target is untouched; the temporary file is removed on any failure.
// Errors are MapFileError naming the target and the system's reason.
namespace orvelle {

class ReplacingFile final : public ByteSink {
public:
    explicit ReplacingFile(std::filesystem::path target);
    ~ReplacingFile() override;

    // Writes out what is buffered, flushes it to disk and renames the file over the target.
    void Commit();

protected:
    void Drain(std::string_view bytes) override;

private:
    [[noreturn]] void Fail(const char* what, int error);
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

} // namespace orvelle
