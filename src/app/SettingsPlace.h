#pragma once

#include <QString>

// Where the settings file "orvelle.ini" lives. Beside the program where it is already, and for a
// build tree or a copy of the programs in a directory the user may write: such a copy keeps
// everything in one place, as it always has. An installed program (and one in a directory the
// user may not write) keeps it in the user's configuration directory instead, so that every user
// has settings of their own. Being installed counts even for root, who may write anywhere: a
// settings file written into a system directory would be read by every user after.
namespace orvelle {

// The settings file of the program in `programDir`; `installed`: it runs from an installation
// (ProgramPlaces::Installed). `userConfigDir` is the user's configuration directory for Orvelle.
QString SettingsFileFor(const QString& programDir, bool installed, const QString& userConfigDir);

// "orvelle" in the user's configuration directory ($XDG_CONFIG_HOME, else ~/.config).
QString UserConfigDir();

} // namespace orvelle
