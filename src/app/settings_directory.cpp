/*
 * Collects the environment's directories and checks the current directory for a settings file,
 * then leaves the choice to ChooseSettingsDirectory. Unset and empty variables both come out as
 * empty strings, so the code after them has one case to handle.
 */
#include "app/settings_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "state/settings_text.h"

namespace korvanta {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string PasswordFileHome() {
  passwd entry {};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // A user without an entry gives result 0 and a null found, so both are tested. pw_dir points
  // into buffer, so it is returned as a copy.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return "";
  }
  return found->pw_dir;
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

SettingsDirectory FindSettingsDirectory(std::string_view dir_given) {
  // Any entry counts, as for the save, which replaces a link standing there.
  struct stat status {};
  const bool file_here = ::lstat(kSettingsFileName, &status) == 0;
  return ChooseSettingsDirectory(dir_given, file_here, UserPlacesFromEnvironment());
}

}  // namespace korvanta
