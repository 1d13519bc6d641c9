#pragma once

#include "core/settings/IniFile.h"

#include <string>

// The two web addresses the program hands to the browser, owned by the main window and kept in
// the "links" section of the settings file.
namespace orvelle {

struct LinkSettings {
    // Root of the location photo service; the photo command appends "?x=..&y=..&zone=..".
    std::string photoRoot = "https://photos.example.org/";
    // The makers' site, linked from the about box.
    std::string makersAddress = "https://orvelle.example.org/";

    bool operator==(const LinkSettings&) const = default;
};

// Absent or empty keys keep their defaults.
LinkSettings ReadLinkSettings(const IniFile& file);
// Keys "photo" then "makers", into the settings document.
void WriteLinkSettings(IniFile& file, const LinkSettings& links);

} // namespace orvelle
