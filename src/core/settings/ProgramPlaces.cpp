/*
 * Finds the program's directories from the executable's directory. The programs directory is the
 * executable's own, unless that directory is where the helpers lie. Data, documentation and helper
 * directories follow from the programs directory through build-time relative paths. An empty
 * executable directory leaves every place empty and skin lookup to the current directory alone.
 */
#include "core/settings/ProgramPlaces.h"

#include "core/settings/ProgramBuild.h"

#include <system_error>

namespace orvelle {

namespace {

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool IsDirectory(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

ProgramPlaces::ProgramPlaces(std::filesystem::path exeDir)
    : exeDir_(exeDir.empty() ? exeDir : exeDir.lexically_normal()) {
    if (!exeDir_.empty() && !exeDir_.has_filename()) {
        exeDir_ = exeDir_.parent_path(); // "/usr/bin/" and "/usr/bin" alike
    }
}

ProgramPlaces ProgramPlaces::OfThisProcess() {
    std::error_code error;
    // The Linux link to the running executable; when it cannot be read the places start empty.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return ProgramPlaces(error ? std::filesystem::path() : self.parent_path());
}

std::filesystem::path ProgramPlaces::ProgramsDir() const {
    if (exeDir_.empty()) {
        return {};
    }
    // Only from the helpers' directory does the way to the programs and back lead home again.
    const std::filesystem::path programs =
        (exeDir_ / build::kProgramsFromHelpers).lexically_normal();
    // A program's directory fails this test, because the round trip through the programs lands
    // elsewhere, so it counts as the programs directory itself.
    const bool helper = (programs / build::kHelpersFromPrograms).lexically_normal() == exeDir_;
    return helper ? programs : exeDir_;
}

std::filesystem::path ProgramPlaces::DataDir() const {
    // Normalised so that ".." steps in the build-time relative path are folded away.
    return exeDir_.empty() ? exeDir_
                           : (ProgramsDir() / build::kDataFromPrograms).lexically_normal();
}

std::filesystem::path ProgramPlaces::DocDir() const {
    return exeDir_.empty() ? exeDir_ : (ProgramsDir() / build::kDocFromPrograms).lexically_normal();
}

std::filesystem::path ProgramPlaces::HelpersDir() const {
    return exeDir_.empty() ? exeDir_
                           : (ProgramsDir() / build::kHelpersFromPrograms).lexically_normal();
}

bool ProgramPlaces::Installed() const {
    return !exeDir_.empty() && IsDirectory(DataDir());
}

std::vector<std::filesystem::path>
ProgramPlaces::SkinDirCandidates(const std::filesystem::path& skinDir) const {
    if (skinDir.is_absolute()) {
        return {skinDir};
    }
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // When the current directory cannot be read, the relative path itself stands first.
    std::vector<std::filesystem::path> candidates = {error ? skinDir : current / skinDir};
    if (!exeDir_.empty()) {
        candidates.push_back(ProgramsDir() / skinDir);
        candidates.push_back(DataDir() / skinDir);
    }
    return candidates;
}

std::filesystem::path ProgramPlaces::FindSkinDir(const std::filesystem::path& skinDir) const {
    const std::vector<std::filesystem::path> candidates = SkinDirCandidates(skinDir);
    for (const std::filesystem::path& candidate : candidates) {
        if (IsDirectory(candidate)) {
            return candidate;
        }
    }
    // The list always holds at least one entry, so front() is valid even when no candidate exists.
    return candidates.front();
}

} // namespace orvelle
