#pragma once
// Where this user's settings live: the environment's places, and whether a
// settings file stands in the current directory. The one lookup that the
// panel and its companion programs share.
#include <string_view>

#include "platform/files/user_places.h"
#include "seams/file_system.h"
#include "state/settings_places.h"

namespace korvanta {

// ChooseSettingsDirectory with the environment's places and whether any entry
// stands at KORVAHST.DAT in the current directory. `dir_given` is --dir, else
// the configuration file's dir, else empty.
SettingsDirectory FindSettingsDirectory(FileSystem& files, std::string_view dir_given);

}  // namespace korvanta
