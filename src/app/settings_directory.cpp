/*
 * Gathers the environment's directories and a look at the current directory, then leaves the
 * choice to ChooseSettingsDirectory.
 */
#include "app/settings_directory.h"

#include <cstdlib>
#include <string>

#include "platform/files/password_file_home.h"
#include "state/settings_text.h"

namespace korvanta {
namespace {

// std::getenv returns null for an unset name, which a std::string cannot be built from; unset and
// empty therefore look the same to the callers.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

UserPlaces UserPlacesFromEnvironment() {
  UserPlaces places;
  places.xdg_data_home = Variable("XDG_DATA_HOME");
  places.xdg_config_home = Variable("XDG_CONFIG_HOME");
  places.home = Variable("HOME");
  if (places.home.empty()) places.home = PasswordFileHome();
  return places;
}

SettingsDirectory FindSettingsDirectory(FileSystem& files, std::string_view dir_given) {
  // Any entry counts, as for the save, which replaces a link standing there.
  const bool file_here = files.Exists(kSettingsFileName);
  return ChooseSettingsDirectory(dir_given, file_here, UserPlacesFromEnvironment());
}

}  // namespace korvanta
