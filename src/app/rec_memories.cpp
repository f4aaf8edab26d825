/*
 * Reads the memories out of the panel's settings file without writing to it, and looks a name up
 * among them by frequency.
 */
#include "app/rec_memories.h"

#include "app/config_file.h"
#include "app/settings_directory.h"
#include "memory_files/settings_memories.h"
#include "platform/files/posix_file_system.h"
#include "state/frequency_hz.h"
#include "state/settings_places.h"
#include "state/settings_reader.h"
#include "state/settings_text.h"

namespace korvanta {

RecMemories ReadRecMemories(const std::string& dir_given) {
  PosixFileSystem files;
  std::string dir = dir_given;
  if (dir.empty()) {
    const UserPlaces places = UserPlacesFromEnvironment();
    const ConfigReading config = ReadConfigFile(files, ConfigFilePath(places), places.home);
    // A config file with a problem is ignored. The directory then stays empty, and
    // FindSettingsDirectory is left to choose.
    if (config.problem.empty()) dir = config.config.dir;
  }
  RecMemories out;
  out.path = FindSettingsDirectory(files, dir).path + "/" + kSettingsFileName;
  const std::optional<std::string> bytes = files.ReadRegularFile(out.path);
  if (!bytes) return out;
  LiveSettings live;
  VfoBank vfos;
  MemoryBank bank;
  ReadSettingsRecords(*bytes, live, vfos, bank);
  out.memories = memory_files::MemoriesOf(bank);
  out.read = true;
  return out;
}

std::string MemoryNameAt(const RecMemories& memories, std::int64_t hz) {
  // The first memory on the frequency decides, even when its tag is empty; a later one with a name
  // is not looked for.
  for (const ReceiverSettings& m : memories.memories) {
    if (FrequencyHz(m) == hz) return m.tag;
  }
  return "";
}

}  // namespace korvanta
