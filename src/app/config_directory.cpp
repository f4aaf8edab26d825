#include "app/config_directory.h"

namespace korvanta {

std::string MakeConfigDirectory(FileSystem& files, const std::string& config_path,
                                const ConfigReading& reading) {
  const std::string& dir = reading.config.dir;
  // Something standing at the name (a link to a folder elsewhere among
  // them) is left as it is: the start tells what is wrong with it.
  if (dir.empty() || files.Exists(dir)) return "";
  try {
    files.MakeDirectories(dir);
  } catch (const FileError& failure) {
    return config_path + ":" + std::to_string(reading.dir_line) + ": dir " + dir +
           " cannot be made: " + failure.reason();
  }
  return "";
}

}  // namespace korvanta
