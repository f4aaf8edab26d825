// Where the settings files and the configuration file are looked for, from
// the option, the current directory's file and the environment.
#include <gtest/gtest.h>

#include "state/settings_places.h"

namespace korvanta {
namespace {

// Runs tables of inputs against two choices, the settings directory and the configuration file's
// path. The option, the presence of a file here and the environment's values are all passed in as
// arguments. For the directory the option counts first, then a file here, then an absolute
// XDG_DATA_HOME, then an absolute home, and last the current directory.
struct DirectoryCase {
  const char* what;
  const char* dir_given;
  bool file_here;
  UserPlaces places;
  SettingsDirectory chosen;
};

const UserPlaces kHam{"", "", "/home/ham"};
const UserPlaces kXdg{"/srv/data", "/srv/config", "/home/ham"};

// The flag in the expected result is true where the data directory was chosen, under XDG_DATA_HOME
// or the home, and false for the option, a file here and the last resort ".".
const DirectoryCase kDirectoryCases[] = {
    {"nothing set: the data directory under the home", "", false, kHam,
     {"/home/ham/.local/share/korvanta", true}},
    {"XDG_DATA_HOME set", "", false, kXdg, {"/srv/data/korvanta", true}},
    {"XDG_DATA_HOME with a trailing slash", "", false, {"/srv/data/", "", "/home/ham"},
     {"/srv/data/korvanta", true}},
    {"a relative XDG_DATA_HOME is ignored", "", false, {"data", "", "/home/ham"},
     {"/home/ham/.local/share/korvanta", true}},
    {"a home of /", "", false, {"", "", "/"}, {"/.local/share/korvanta", true}},
    {"a file in the current directory wins over the data directory", "", true, kXdg, {".", false}},
    {"--dir wins over the file here", "/radio", true, kXdg, {"/radio", false}},
    {"--dir wins over the data directory", "bank", false, kHam, {"bank", false}},
    {"no home and no XDG_DATA_HOME: the current directory", "", false, {"", "", ""}, {".", false}},
    {"a relative home does not count", "", false, {"", "", "ham"}, {".", false}},
};

TEST(SettingsPlaces, TheSettingsDirectoryIsChosenInOrder) {
  for (const DirectoryCase& c : kDirectoryCases) {
    EXPECT_EQ(ChooseSettingsDirectory(c.dir_given, c.file_here, c.places), c.chosen) << c.what;
  }
}

struct ConfigCase {
  UserPlaces places;
  const char* path;
};

// A relative xdg_config_home is passed over for the home, a slash at the end of the home is not
// doubled, and with neither usable the path is empty.
TEST(SettingsPlaces, TheConfigurationFileFollowsXdgConfigHomeElseTheHome) {
  const ConfigCase cases[] = {
      {kHam, "/home/ham/.config/korvanta/korvanta.conf"},
      {kXdg, "/srv/config/korvanta/korvanta.conf"},
      {{"", "config", "/home/ham/"}, "/home/ham/.config/korvanta/korvanta.conf"},
      {{"", "", ""}, ""},
  };
  for (const ConfigCase& c : cases) {
    EXPECT_EQ(ConfigFilePath(c.places), c.path) << c.places.xdg_config_home << " " << c.places.home;
  }
}

}  // namespace
}  // namespace korvanta
