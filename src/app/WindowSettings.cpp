#include "app/WindowSettings.h"

#include "app/FileCommands.h"
#include "core/settings/AutopilotWeightsSettings.h"
#include "core/settings/RecentMaps.h"
#include "core/view/ZoneView.h"
#include "display/Skin.h"

#include <exception>

namespace orvelle {

namespace {

constexpr char kAutosaveSection[] = "autosave";

} // namespace

WindowSettings::WindowSettings(const QString& fileName, std::filesystem::path startMapFile)
    : fileName_(fileName), atStart_(ToPath(fileName)), startMap_(std::move(startMapFile)),
      weights_(ReadAutopilotWeights(atStart_)), links_(ReadLinkSettings(atStart_)),
      autosaveSeconds_(atStart_.ReadInteger(kAutosaveSection, "autosave-seconds", 60)) {
    // The path's own bytes: file names on this system need not be text in any encoding.
    if (startMap_.empty()) {
        startMap_ = atStart_.ReadString("interface", "lastmap", "");
    }
}

QString WindowSettings::LoadError() const {
    return QString::fromStdString(atStart_.LoadError());
}

QString WindowSettings::Save(const std::filesystem::path& loadedMap, int autosaveSeconds,
                             const RecentMaps& recent, const Skin& skin,
                             const ZoneView& view) const {
    if (!atStart_.LoadError().empty()) {
        // Replacing a file that could not be read would lose what it holds.
        return QString::fromStdString("Unable to write to " + ToPath(fileName_).string());
    }
    try {
        // Read again, so that lines edited by hand while the program ran are kept.
        IniFile settings(ToPath(fileName_));
        // The map actually loaded: a start map that could not be opened is not remembered, nor a
        // name the file would not give back as it is (another file would open next time).
        const std::string& lastMap = loadedMap.native();
        settings.WriteString("interface", "lastmap", IniFile::KeepsValue(lastMap) ? lastMap : "");
        WriteAutopilotWeights(settings, weights_);
        WriteLinkSettings(settings, links_);
        settings.WriteInteger(kAutosaveSection, "autosave-seconds", autosaveSeconds);
        WriteRecentMaps(settings, recent);
        skin.SaveSettings(settings);
        view.SaveSettings(settings);
        settings.Save();
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace orvelle
