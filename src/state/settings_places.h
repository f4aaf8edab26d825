#pragma once
// Where the settings files and the configuration file live: the user's data
// and configuration directories of the XDG base directory rules, decided from
// values the caller gathers, so that a table of cases covers it.
#include <string>
#include <string_view>

namespace korvanta {

// The environment as it bears on the places; an empty text is unset.
struct UserPlaces {
  std::string xdg_data_home;    // $XDG_DATA_HOME
  std::string xdg_config_home;  // $XDG_CONFIG_HOME
  std::string home;             // $HOME, else the password file's
};

struct SettingsDirectory {
  std::string path;
  // The user's data directory, which need not exist yet: the first save
  // makes it.
  bool made_on_first_save = false;
  friend bool operator==(const SettingsDirectory&, const SettingsDirectory&) = default;
};

// `dir_given` (--dir, else the configuration file's dir) when not empty; else
// the current directory when a KORVAHST.DAT stands there, so that a bank kept
// there goes on being used; else $XDG_DATA_HOME/korvanta, else
// $HOME/.local/share/korvanta. A relative XDG_DATA_HOME does not count, as the
// XDG rules say; with no absolute home either, the current directory.
SettingsDirectory ChooseSettingsDirectory(std::string_view dir_given, bool file_in_current_dir,
                                          const UserPlaces& places);

// $XDG_CONFIG_HOME/korvanta/korvanta.conf, else
// $HOME/.config/korvanta/korvanta.conf; empty when neither is absolute.
std::string ConfigFilePath(const UserPlaces& places);

}  // namespace korvanta
