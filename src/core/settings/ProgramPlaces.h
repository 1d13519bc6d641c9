#pragma once

#include <filesystem>
#include <vector>

// Where the program's own files lie, found from the directory of the running executable so that a
// build tree, a copy of it and an installation under any prefix all work: the installation's data
// directory (skin, demo map), its documentation directory (short help) and the directory of the
// helper programs (orvelle-picture, which finds the same places from there).
namespace orvelle {

class ProgramPlaces {
public:
    // The places of an executable in `exeDir`; an empty `exeDir` knows only the current directory.
    explicit ProgramPlaces(std::filesystem::path exeDir);
    // Those of the running process.
    static ProgramPlaces OfThisProcess();

    const std::filesystem::path& ExeDir() const { return exeDir_; }
    // The directory of orvelle and orvelle-cli: the executable's own, or the programs' one for a
    // helper program installed among the helpers.
    std::filesystem::path ProgramsDir() const;
    std::filesystem::path DataDir() const;
    std::filesystem::path DocDir() const;
    std::filesystem::path HelpersDir() const;
    // Whether the programs run from an installation: its data directory exists. A build tree and
    // a copy of its programs have none.
    bool Installed() const;

    // Where a skin directory of the settings is looked for, in order: an absolute one as it is; a
    // relative one from the current directory, beside the programs, in the data directory.
    std::vector<std::filesystem::path>
    SkinDirCandidates(const std::filesystem::path& skinDir) const;
    // The first candidate that is a directory; the first candidate when none is.
    std::filesystem::path FindSkinDir(const std::filesystem::path& skinDir) const;

private:
    std::filesystem::path exeDir_;
};

} // namespace orvelle
