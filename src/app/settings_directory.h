#pragma once
// Where this user's settings live, looked up in the environment, the
// password file and the current directory: the one lookup that the panel and
// its companion programs share.
#include <string_view>

#include "seams/file_system.h"
#include "state/settings_places.h"

namespace korvanta {

// $XDG_DATA_HOME, $XDG_CONFIG_HOME and $HOME (the password file's home when
// HOME is unset or empty).
UserPlaces UserPlacesFromEnvironment();

// ChooseSettingsDirectory with the environment's places and whether any entry
// stands at KORVAHST.DAT in the current directory (looked at through
// `files`). `dir_given` is --dir, else the configuration file's dir, else
// empty.
SettingsDirectory FindSettingsDirectory(FileSystem& files, std::string_view dir_given);

}  // namespace korvanta
