#include "app/settings_directory.h"

#include "state/settings_text.h"

namespace korvanta {

SettingsDirectory FindSettingsDirectory(FileSystem& files, std::string_view dir_given) {
  // Any entry counts, as for the save, which replaces a link standing there.
  const bool file_here = files.Exists(kSettingsFileName);
  return ChooseSettingsDirectory(dir_given, file_here, UserPlacesFromEnvironment());
}

}  // namespace korvanta
