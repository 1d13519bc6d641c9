/*
 * Finds which file a save under an absolute name would replace, following links as ReplacingFile
 * does, and sorts what is there by its metadata alone; a relative name comes back unchanged, with
 * the default Relative kind.
 */
#include "core/mapfile/SaveTarget.h"

#include "core/mapfile/ReplacingFile.h"

#include <cerrno>
#include <system_error>

namespace orvelle {

SaveTarget InspectSaveTarget(const std::filesystem::path& name) {
    namespace fs = std::filesystem;
    SaveTarget target;
    if (!name.is_absolute()) {
        target.file = name;
        return target;
    }
    const fs::path replaced = ReplacingFile::FileReplaced(name);
    std::error_code error;
    target.file = fs::weakly_canonical(replaced, error);
    if (error) {
        // When resolving fails, the path is normalized by its text alone.
        target.file = replaced.lexically_normal();
    }
    const fs::file_status status = fs::status(replaced, error);
    if (fs::is_regular_file(status)) {
        target.kind = SaveTarget::Kind::ExistingFile;
    } else if (status.type() == fs::file_type::not_found) {
        target.kind = fs::is_directory(replaced.parent_path(), error) ? SaveTarget::Kind::NewFile
                                                                      : SaveTarget::Kind::NoFolder;
    } else if (fs::exists(status) || error.value() == ELOOP) {
        target.kind = SaveTarget::Kind::NotRegular;
    } else {
        target.kind = SaveTarget::Kind::NoFolder;
    }
    return target;
}

} // namespace orvelle
