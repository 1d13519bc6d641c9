#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A file name in the temporary directory for a benchmark's map, the file removed however the
// measurement ends.
namespace orvelle {

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("orvelle-bench-" + std::to_string(getpid()) + "-" + name)) {}
    ~TemporaryFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace orvelle
