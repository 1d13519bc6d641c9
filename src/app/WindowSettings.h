#pragma once

#include "core/autopilot/AutopilotWeights.h"
#include "core/settings/IniFile.h"
#include "core/settings/LinkSettings.h"

#include <QString>
#include <filesystem>

// The main window's part of the settings file: read when the window is made, and written back at
// exit together with the recent maps, the skin's and the view's settings, keeping every line it
// does not own.
namespace orvelle {

class RecentMaps;
class Skin;
class ZoneView;

class WindowSettings {
public:
    // Reads the file; a start map given here is opened in place of the last one.
    WindowSettings(const QString& fileName, std::filesystem::path startMapFile);

    // The file as it was read at start, for the parts that read their own settings from it.
    const IniFile& AtStart() const { return atStart_; }
    const QString& FileName() const { return fileName_; }
    // The message for the user when the file exists but could not be read; empty otherwise.
    QString LoadError() const;

    const std::filesystem::path& StartMap() const { return startMap_; }
    const AutopilotWeights& Weights() const { return weights_; }
    // The photo service and the makers' site, kept beside the weights.
    const LinkSettings& Links() const { return links_; }
    int AutosaveSeconds() const { return autosaveSeconds_; }

    // Writes the map actually loaded and the rest into the file as it is now; the message for the
    // user when that cannot be done, empty when it was.
    QString Save(const std::filesystem::path& loadedMap, int autosaveSeconds,
                 const RecentMaps& recent, const Skin& skin, const ZoneView& view) const;

private:
    QString fileName_;
    IniFile atStart_;
    std::filesystem::path startMap_;
    AutopilotWeights weights_;
    LinkSettings links_;
    int autosaveSeconds_ = 60;
};

} // namespace orvelle
