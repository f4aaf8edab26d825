#include "state/settings_places.h"

namespace korvanta {
namespace {

constexpr const char* kFolder = "korvanta";

bool Absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// "/home/ham/" and "/home/ham" join alike.
std::string Join(std::string_view base, std::string_view below) {
  while (base.size() > 1 && base.back() == '/') base.remove_suffix(1);
  std::string path(base);
  if (path != "/") path += '/';
  return path + std::string(below);
}

// The XDG directory from its variable, else from the home and the fallback
// below it; empty when neither is absolute.
std::string BaseDirectory(const std::string& variable, const std::string& home,
                          std::string_view below_home) {
  if (Absolute(variable)) return Join(variable, "");
  if (Absolute(home)) return Join(home, below_home);
  return "";
}

}  // namespace

SettingsDirectory ChooseSettingsDirectory(std::string_view dir_given, bool file_in_current_dir,
                                          const UserPlaces& places) {
  if (!dir_given.empty()) return {std::string(dir_given), false};
  if (file_in_current_dir) return {".", false};
  const std::string base = BaseDirectory(places.xdg_data_home, places.home, ".local/share");
  if (base.empty()) return {".", false};
  return {Join(base, kFolder), true};
}

std::string ConfigFilePath(const UserPlaces& places) {
  const std::string base = BaseDirectory(places.xdg_config_home, places.home, ".config");
  if (base.empty()) return "";
  return Join(Join(base, kFolder), "korvanta.conf");
}

}  // namespace korvanta
