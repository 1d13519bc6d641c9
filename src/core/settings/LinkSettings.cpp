/*
 * Reads and writes the two browser addresses of LinkSettings in the "links" section of an IniFile,
 * each falling back to the struct's own default when its key gives nothing usable.
 */
#include "core/settings/LinkSettings.h"

namespace orvelle {

namespace {

constexpr const char* kSection = "links";

std::string ReadAddress(const IniFile& file, const char* key, const std::string& fallback) {
    std::string value = file.ReadString(kSection, key, fallback);
    // A key that is present but empty also keeps the default, so an emptied entry in the file
    // restores the built-in address.
    return value.empty() ? fallback : value;
}

} // namespace

LinkSettings ReadLinkSettings(const IniFile& file) {
    LinkSettings links;
    links.photoRoot = ReadAddress(file, "photo", links.photoRoot);
    links.makersAddress = ReadAddress(file, "makers", links.makersAddress);
    return links;
}

void WriteLinkSettings(IniFile& file, const LinkSettings& links) {
    file.WriteString(kSection, "photo", links.photoRoot);
    file.WriteString(kSection, "makers", links.makersAddress);
}

} // namespace orvelle
