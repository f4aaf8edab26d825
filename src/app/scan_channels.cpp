/*
 * Builds the numbered channel list of a memory scan from a memory file, or from the panel's
 * settings file when no memory file is named. Both ways fill the same list of receiver settings,
 * which is then turned into channels one by one. An unreadable source and one with no memories
 * both end as an exception whose text names the source.
 */
#include "app/scan_channels.h"

#include <stdexcept>

#include "app/config_file.h"
#include "app/settings_directory.h"
#include "base/terminal_safe_text.h"
#include "memory_files/memory_csv.h"
#include "memory_files/name_codes.h"
#include "memory_files/settings_memories.h"
#include "platform/files/posix_file_system.h"
#include "state/frequency_hz.h"
#include "state/settings_reader.h"
#include "state/settings_text.h"

namespace korvanta {
namespace {

scan::Channel ChannelOf(int number, const ReceiverSettings& memory) {
  scan::Channel channel;
  channel.number = number;
  // Code page 437 as the panel keeps it, shown as UTF-8 with nothing a
  // terminal would act on.
  std::string name = TerminalSafeText(memory_files::NameToUtf8(memory.tag));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  channel.name = name;
  // The exact frequency wins where the memory has one; otherwise its ordinary frequency is taken
  // in whole hertz.
  channel.hz = ExactHz(memory).value_or(WholeHz(memory.frequency));
  return channel;
}

std::string SettingsDirectoryOf(FileSystem& files, const std::string& dir) {
  // A directory given by the caller settles it here, so the configuration file is not even read
  // and a fault in it cannot stop the scan.
  if (!dir.empty()) return FindSettingsDirectory(files, dir).path;
  const UserPlaces places = UserPlacesFromEnvironment();
  const ConfigReading config = ReadConfigFile(files, ConfigFilePath(places), places.home);
  // A configuration problem ends the lookup; going on would search with a `dir` that may not be
  // what the user wrote.
  if (!config.problem.empty()) throw std::runtime_error(config.problem);
  return FindSettingsDirectory(files, config.config.dir).path;
}

}  // namespace

std::vector<scan::Channel> AvailableChannels(const std::string& memory_file, const std::string& dir) {
  PosixFileSystem files;
  std::vector<ReceiverSettings> memories;
  std::string from;
  if (!memory_file.empty()) {
    from = memory_file;
    const std::optional<std::string> bytes = files.ReadRegularFile(memory_file);
    if (!bytes) throw std::runtime_error("cannot read " + TerminalSafeText(memory_file));
    // The parser's complaint does not get the path from here unless it is added, so it is rethrown
    // with the file's name in front.
    try {
      for (const memory_files::ImportedMemory& m : memory_files::ReadMemoryFile(*bytes).memories) {
        memories.push_back(m.memory.settings);
      }
    } catch (const memory_files::NotUnderstood& problem) {
      throw std::runtime_error(TerminalSafeText(memory_file) + ": " + problem.what());
    }
  } else {
    from = SettingsDirectoryOf(files, dir) + "/" + kSettingsFileName;
    const std::optional<std::string> bytes = files.ReadRegularFile(from);
    if (!bytes) throw std::runtime_error("cannot read the panel's memories in " + TerminalSafeText(from));
    LiveSettings live;
    VfoBank vfos;
    MemoryBank bank;
    ReadSettingsRecords(*bytes, live, vfos, bank);
    memories = memory_files::MemoriesOf(bank);
  }
  if (memories.empty()) throw std::runtime_error(TerminalSafeText(from) + " holds no memories");
  std::vector<scan::Channel> channels;
  // The number is the place in this list, counted from 1: `memories[0]` becomes channel 1.
  for (std::size_t i = 0; i < memories.size(); ++i) channels.push_back(ChannelOf(static_cast<int>(i) + 1, memories[i]));
  return channels;
}

}  // namespace korvanta
