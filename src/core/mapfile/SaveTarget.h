#pragma once

#include <filesystem>

// Where a save under a name would write, found out before anything is written, so that a name
// the program did not choose itself (the one a recovery copy records) can be shown with the file
// it leads to, and refused when no map could be saved there.
namespace orvelle {

struct SaveTarget {
    enum class Kind {
        ExistingFile, // a regular file, replaced by the save
        NewFile,      // nothing yet, in an existing folder: the save creates it
        NotRegular,   // a directory, a FIFO, a device, a link loop
        NoFolder,     // nothing, and no folder to put it in (or one that cannot be searched)
        Relative,     // not a full path: it would depend on the current directory
    };

    Kind kind = Kind::Relative;
    // The file the save would write: links followed and folders resolved, lexically normal.
    std::filesystem::path file;

    bool Writable() const { return kind == Kind::ExistingFile || kind == Kind::NewFile; }
};

// Looks at the name without opening anything.
SaveTarget InspectSaveTarget(const std::filesystem::path& name);

} // namespace orvelle
