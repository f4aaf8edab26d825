/*
 * Gathers the user's base folders from environment variables, treating unset and empty alike, and
 * asks the password database only when HOME yields nothing.
 */
#include "platform/files/user_places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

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
  // A user without an entry gives result 0 and a null `found`, so both are tested.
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

}  // namespace korvanta
