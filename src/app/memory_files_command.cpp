// korvanta-mem: the panel's memories out to a CSV file (CHIRP's, or one of
// the panel's own fields) and in from one, on a settings directory.
#include "app/memory_files_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/companion_arguments.h"
#include "app/config_directory.h"
#include "app/config_file.h"
#include "app/schedule_file.h"
#include "app/settings_directory.h"
#include "base/terminal_safe_text.h"
#include "memory_files/memory_csv.h"
#include "memory_files/scan_peaks.h"
#include "scan/schedule_names.h"
#include "memory_files/settings_memories.h"
#include "panel/settings_save.h"
#include "platform/files/directory_lock.h"
#include "platform/files/posix_file_system.h"
#include "state/settings_reader.h"
#include "state/settings_text.h"
#include "state/tables.h"

namespace {

using namespace korvanta;
using namespace korvanta::memory_files;

constexpr const char* kUsage =
    "usage: korvanta-mem [-d DIR] export --format chirp|csv [FILE]\n"
    "       korvanta-mem [-d DIR] import [--dry-run] [--replace] [--schedule FILE] FILE\n"
    "  -d, --dir DIR   the settings directory (default: the panel's: korvanta.conf's dir,\n"
    "                  else the current directory when KORVAHST.DAT is there,\n"
    "                  else $XDG_DATA_HOME/korvanta)\n"
    "  --format F      chirp: CHIRP's generic CSV; csv: the panel's own fields\n"
    "  --dry-run       show what the import would change, and change nothing\n"
    "  --replace       a korvanta-scan file's peaks become the memories (without it\n"
    "                  they are added after the memories there are)\n"
    "  --schedule F    name a band scan's peaks from an EiBi schedule when its file\n"
    "                  names none\n"
    "  -h, --help      this text\n"
    "  -V, --version   the version\n";

// ParseOptions fills this completely, directory included, before either command runs; Export and
// Import only read it.
struct Options {
  std::string dir;          // --dir as given, then the directory chosen as the panel chooses it
  bool make_dir = false;    // the user's data directory, not made yet
  std::string command;
  std::string format;
  std::string file;
  bool dry_run = false;
  bool replace = false;
  std::string schedule;     // names a band scan's peaks
};

// Every line goes out cleaned: parts of it come from files (names, fields,
// the configuration's dir), and no byte of those may act on the terminal.
void Say(std::FILE* to, const std::string& line) {
  // The line end is added after the cleaning, which would not keep it.
  const std::string safe = TerminalSafeText(line) + "\n";
  std::fwrite(safe.data(), 1, safe.size(), to);
}

// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& problem) {
  Say(stderr, "korvanta-mem: " + problem);
  return 1;
}

// Gathers the options and the plain words in whatever order they come, checks them against the
// command, and settles the directory last. A configuration problem ends the process here with
// status 2, as it does for the panel.
Options ParseOptions(int argc, char** argv) {
  CompanionArguments args("korvanta-mem", KORVANTA_VERSION, kUsage, argc, argv);
  auto UsageError = [&](const std::string& problem) { args.UsageError(problem); };
  Options o;
  std::vector<std::string> words;
  while (const std::optional<std::string> next = args.Next()) {
    const std::string& arg = *next;
    if (arg == "-d" || arg == "--dir") {
      o.dir = args.Value();
    } else if (arg == "--format") {
      o.format = args.Value();
    } else if (arg == "--dry-run") {
      o.dry_run = true;
    } else if (arg == "--replace") {
      o.replace = true;
    } else if (arg == "--schedule") {
      o.schedule = args.Value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here: the size test sends it on to the words, and Export takes it
      // as standard output.
      UsageError("unknown option " + arg);
    } else {
      words.push_back(arg);
    }
  }
  // front() below needs at least one word, so UsageError must not return.
  if (words.empty()) UsageError("export or import?");
  o.command = words.front();
  if (o.command == "export") {
    if (o.format != "chirp" && o.format != "csv") UsageError("export needs --format chirp or --format csv");
    if (o.dry_run) UsageError("--dry-run is for import");
    if (o.replace) UsageError("--replace is for import");
    if (!o.schedule.empty()) UsageError("--schedule is for import");
    // The command is itself one of the words, so two words mean the command and one FILE.
    if (words.size() > 2) UsageError("export writes one FILE");
  } else if (o.command == "import") {
    if (!o.format.empty()) UsageError("import tells the format from the file's header");
    if (words.size() != 2) UsageError("import reads one FILE");
  } else {
    UsageError("unknown command " + o.command);
  }
  if (words.size() == 2) o.file = words[1];
  // The panel's choice: --dir, else korvanta.conf's dir, else the lookup.
  std::string dir_given = o.dir;
  PosixFileSystem files;
  if (dir_given.empty()) {
    // The configuration file is looked at only when --dir is absent or empty, so a problem in it
    // does not stop a run that names its directory.
    const UserPlaces places = UserPlacesFromEnvironment();
    const ConfigReading config = ReadConfigFile(files, ConfigFilePath(places), places.home);
    if (!config.problem.empty()) {
      Say(stderr, "korvanta-mem: " + config.problem);  // as the panel says it
      std::exit(2);
    }
    const std::string problem = MakeConfigDirectory(files, ConfigFilePath(places), config);
    if (!problem.empty()) {
      Say(stderr, "korvanta-mem: " + problem);
      std::exit(2);
    }
    dir_given = config.config.dir;
  }
  // Given an empty text when neither --dir nor the configuration names a directory; the lookup
  // described in the usage text then decides.
  const SettingsDirectory chosen = FindSettingsDirectory(files, dir_given);
  o.dir = chosen.path;
  o.make_dir = chosen.made_on_first_save;
  return o;
}

std::string SettingsPath(const Options& o) { return o.dir + "/" + kSettingsFileName; }

// The settings are only read, so this takes no hold on the directory and does not put the file
// through UnderstoodSettings as an import does.
int Export(const Options& o) {
  PosixFileSystem files;
  const std::optional<std::string> bytes = files.ReadRegularFile(SettingsPath(o));
  if (!bytes) return Fail("cannot read " + SettingsPath(o));
  SettingsContent content;
  ReadSettingsRecords(*bytes, content.live, content.vfos, content.bank);
  const std::string text = MemoryFileText(o.format == "chirp" ? MemoryFormat::kChirp : MemoryFormat::kPlain,
                                          MemoriesOf(content.bank));
  if (o.file.empty() || o.file == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Buffered text may fail only when it is flushed, so the exit status waits for that.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the standard output");
  }
  try {
    files.ReplaceFile(o.file, text);
  } catch (const FileError&) {
    return Fail("cannot write " + o.file);
  }
  return 0;
}

// The settings the import starts from: the file's, or the panel's defaults
// when there is none yet.
std::optional<SettingsContent> CurrentSettings(FileSystem& files, const Options& o, std::string& problem) {
  // Nothing returned means that problem holds the line to show. Only a missing file leads to the
  // defaults; one that is there but cannot be read or understood stops the import, which would
  // otherwise replace it with settings that lost its contents.
  const std::string path = SettingsPath(o);
  if (!files.Exists(path)) {
    SettingsContent fresh;
    // The defaults go into the live settings first, because VFO A is then stored from them.
    ApplyDefaultSettings(fresh.live);
    StoreIntoVfoA(fresh.live, fresh.vfos);
    SwitchToVfoA(fresh.live, fresh.vfos);
    return fresh;
  }
  const std::optional<std::string> bytes = files.ReadRegularFile(path);
  if (!bytes) {
    problem = "cannot read " + path + "; nothing was changed";
    return std::nullopt;
  }
  std::optional<SettingsContent> content = UnderstoodSettings(*bytes);
  if (!content) {
    problem = path + " is not in the form the panel writes, so korvanta-mem leaves it alone (start the panel "
              "and quit it with Q to rewrite it); nothing was changed";
  }
  return content;
}

// Changes to an imported memory go to standard output, entries left out to standard error.
// Memories without notes are passed over.
void ListWhatHappened(const MemoryFile& file) {
  for (std::size_t i = 0; i < file.memories.size(); ++i) {
    const ImportedMemory& m = file.memories[i];
    if (m.memory.notes.empty()) continue;
    std::string notes;
    for (const std::string& note : m.memory.notes) notes += (notes.empty() ? "" : "; ") + note;
    // A number from the file is used when it is above zero, else the place in the list counted
    // from 1: the entry at index 4 without a number is "memory 5".
    Say(stdout, "memory " + std::to_string(m.number > 0 ? m.number : static_cast<int>(i + 1)) + " (line " + std::to_string(m.line) + "): " + notes);
  }
  for (const LeftOut& left : file.left_out) {
    Say(stderr, "korvanta-mem: left out, line " + std::to_string(left.line) + " (" + left.what + "): " + left.reason);
  }
}

// Whom the directory is held by, and what to do about it.
std::string InUse(const std::string& dir, const std::vector<pid_t>& holders) {
  std::string names;
  // Stays true only when there is at least one holder and every one of them is a korvanta-mem. One
  // panel among them, or an empty list, gives the advice to quit the panel.
  bool importing = !holders.empty();
  for (const pid_t pid : holders) {
    const std::string holder = ProcessDescription(pid);
    importing = importing && holder.rfind("korvanta-mem ", 0) == 0;
    names += (names.empty() ? "" : ", ") + holder;
  }
  if (importing) return dir + " is in use by " + names + ", another import: try again when it has ended; nothing was changed";
  return dir + " is in use by " + (names.empty() ? std::string("a running panel") : names) +
         ": quit the panel with Q first; nothing was changed";
}

// The input and the schedule are read and understood before the settings directory is touched, so
// a bad file changes nothing. The hold on the directory comes before the current settings are
// read: a panel saving between that read and the write would have its changes overwritten.
int Import(const Options& o) {
  PosixFileSystem files;
  const std::optional<std::string> input = files.ReadRegularFile(o.file);
  if (!input) return Fail("cannot read " + o.file + "; nothing was changed");
  // A band scan's peaks are added to the memories there are; another
  // program's memory file becomes the bank.
  const bool peaks = ScanFileOf(*input).has_value();
  if (!o.schedule.empty() && !peaks) {
    return Fail("--schedule names a band scan's peaks, and " + o.file + " is not a file of korvanta-scan's; nothing was changed");
  }
  // Stays null without --schedule, and ReadScanPeaks is then given the null pointer.
  std::unique_ptr<scan::ScheduleNames> schedule;
  if (!o.schedule.empty()) {
    try {
      schedule = std::make_unique<scan::ScheduleNames>(ReadScheduleBytesOrThrow(o.schedule).bytes);
    } catch (const std::runtime_error& problem) {
      return Fail(std::string(problem.what()) + "; nothing was changed");
    }
  }
  MemoryFile file;
  try {
    file = peaks ? ReadScanPeaks(*input, schedule.get()) : ReadMemoryFile(*input);
  } catch (const NotUnderstood& problem) {
    return Fail(o.file + ": " + problem.what() + "; nothing was changed");
  }

  // The user's data directory is made before it is held, as a panel makes
  // it at its start: whichever of the two comes second then finds the
  // other's hold. A dry run changes nothing, and a missing directory has no
  // panel in it.
  const bool missing = o.make_dir && !files.Exists(o.dir);
  if (missing && !o.dry_run) {
    try {
      files.MakeDirectories(o.dir);
    } catch (const FileError& error) {
      return Fail(std::string(error.what()) + " (" + error.reason() + "); nothing was changed");
    }
  }
  DirectoryLock hold(o.dir);
  // A dry run on a directory not made yet is expected to fail to open it and goes on; every other
  // failure to open ends the import.
  if (hold.open_error() != 0 && !(missing && o.dry_run)) {
    return Fail("cannot open the settings directory " + o.dir + ": " + std::strerror(hold.open_error()));
  }
  const bool held = hold.TryExclusive();
  // A dry run goes on without the hold, as it writes nothing.
  if (!held && !o.dry_run) return Fail(InUse(o.dir, hold.Holders()));

  std::string problem;
  const std::optional<SettingsContent> current = CurrentSettings(files, o, problem);
  if (!current) return Fail(problem);
  std::vector<ReceiverSettings> memories;
  if (peaks) {
    // With --replace the peaks are added to an empty list instead of the memories in the bank. For
    // another program's file the option makes no difference, as its memories replace the bank
    // anyway.
    memories = WithAdded(o.replace ? std::vector<ReceiverSettings>{} : MemoriesOf(current->bank), file.memories,
                         file.left_out);
  } else {
    for (const ImportedMemory& m : file.memories) memories.push_back(m.memory.settings);
  }
  const MemoryBank bank = BankOf(memories);

  // Kept after WithAdded, which is also given file.left_out; an earlier listing would miss entries
  // it may put there.
  ListWhatHappened(file);
  // Only the bank is new. The live settings and the VFOs go back as they were read, so an import
  // leaves them alone.
  const std::string text = SettingsFileText(current->live, current->vfos, bank);
  if (o.dry_run) {
    // The input has been through the same steps as in a real import, so its notes and refusals
    // show here too.
    for (const std::string& line : BankChanges(current->bank, bank)) Say(stdout, line);
    if (!held) Say(stdout, "(a panel holds " + o.dir + " now: the import itself would be refused)");
    Say(stdout, "dry run: " + SettingsPath(o) + " is not changed");
    return 0;
  }
  // Equal text means no write and so no new backup. A missing file compares as empty text, which
  // lets a first import go on to the write.
  if (text == files.ReadRegularFile(SettingsPath(o)).value_or("")) {
    Say(stdout, SettingsPath(o) + " already holds these " + std::to_string(memories.size()) +
                    " memories; nothing to change");
    return 0;
  }
  // Set through WriteSettingsFiles; the last message names the backup only when this has become
  // true.
  bool backup_made = false;
  try {
    WriteSettingsFiles(files, o.dir, o.make_dir, backup_made, text);
  } catch (const FileError& error) {
    return Fail(std::string(error.what()) + " (" + error.reason() + "); the settings are as they were");
  }
  // A first import has no file before it to keep.
  const std::string kept = backup_made ? std::string("; the file before is kept as ") + kBackupFileName : "";
  Say(stdout, std::to_string(memories.size()) + " memories written to " + SettingsPath(o) + kept);
  return 0;
}

}  // namespace

namespace korvanta {

// ParseOptions lets only the two commands through, so whatever is not export is import here.
// Exceptions the commands do not handle themselves end as one line and status 1.
int MemoryFilesMain(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  try {
    return options.command == "export" ? Export(options) : Import(options);
  } catch (const std::exception& failure) {
    return Fail(failure.what());
  }
}

}  // namespace korvanta
