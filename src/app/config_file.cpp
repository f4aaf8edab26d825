/*
 * Turns the configuration text into settings and lays the command line over them. ReadConfigFile
 * checks the path and passes the text to ParseConfigText, which splits it into names and values,
 * hands each accepted pair to Take and stops at the first problem. WithConfigFile comes later,
 * once the command line is parsed, and fills in only what that left open; the port is not handled
 * there.
 */
#include "app/config_file.h"

#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "app/listen_address.h"
#include "app/settings_directory.h"
#include "platform/files/posix_file_system.h"

namespace korvanta {
namespace {

// The carriage return is here so that lines ending in CR LF read like others.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// With home "/home/u/" the value "~/radio" becomes "/home/u/radio"; with an empty home it stays as
// written.
std::string BelowHome(std::string_view value, std::string_view home) {
  if (value.substr(0, 2) != "~/" || home.empty()) return std::string(value);
  std::string path(home);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path + std::string(value.substr(1));
}

// What is wrong with one setting, or nothing; the value goes into `config`.
std::string Take(std::string_view name, std::string_view value, std::string_view home,
                 ConfigFile& config) {
  if (name == "port") {
    config.port = BelowHome(value, home);
  } else if (name == "listen") {
    config.listen = ParseListenAddress(value);
    if (!config.listen) {
      return "listen wants [ADDRESS:]PORT with a port of 1-65535, not '" + std::string(value) + "'";
    }
  } else if (name == "dir") {
    config.dir = BelowHome(value, home);
    // front() needs a non-empty string, which holds because ParseConfigText refuses an empty value
    // before it calls Take. A "~/" left in place for want of a home fails here too.
    if (config.dir.front() != '/') {
      return "dir wants an absolute path (or one starting with ~/), not '" + std::string(value) + "'";
    }
  } else if (name == "watch-receiver") {
    if (value != "yes" && value != "no") {
      return "watch-receiver wants yes or no, not '" + std::string(value) + "'";
    }
    config.watch_receiver = value == "yes";
  } else {
    return "unknown setting '" + std::string(name) + "' (port, listen, dir and watch-receiver are known)";
  }
  return "";
}

}  // namespace

ConfigReading ParseConfigText(std::string_view text, std::string_view file_name,
                              std::string_view home) {
  ConfigReading reading;
  std::map<std::string, int, std::less<>> seen;  // name, line
  int number = 0;
  while (!text.empty() && reading.problem.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    std::string problem;
    const std::size_t equals = line.find('=');
    // Only the first equals sign splits the line, so a value may hold more of them, and a #
    // further along the line belongs to the value.
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value =
        equals == std::string_view::npos ? std::string_view{} : Trim(line.substr(equals + 1));
    if (equals == std::string_view::npos || name.empty()) {
      problem = "expected 'name = value', not '" + std::string(line) + "'";
    } else if (const auto first = seen.find(name); first != seen.end()) {
      problem = std::string(name) + " is set again (first on line " + std::to_string(first->second) + ")";
    } else if (value.empty()) {
      problem = std::string(name) + " needs a value";
    } else {
      seen.emplace(std::string(name), number);
      problem = Take(name, value, home, reading.config);
    }
    if (!problem.empty()) {
      reading.problem = std::string(file_name) + ":" + std::to_string(number) + ": " + problem;
    }
  }
  return reading;
}

ConfigReading ReadConfigFile(const std::string& path, std::string_view home) {
  ConfigReading reading;
  struct stat status {};
  if (path.empty()) return reading;
  if (::stat(path.c_str(), &status) != 0) {
    // ENOTDIR means that a part of the path is not a directory, so the file can't exist either.
    if (errno == ENOENT || errno == ENOTDIR) return reading;
    reading.problem = path + ": " + std::strerror(errno);
    return reading;
  }
  PosixFileSystem files;
  const std::optional<std::string> text = files.ReadRegularFile(path);
  if (!text) {
    const bool regular = S_ISREG(status.st_mode);
    // ReadRegularFile gives no reason, so access is asked afterwards; it is called for a regular
    // file only, and errno is read only when it fails.
    const int error = regular && ::access(path.c_str(), R_OK) != 0 ? errno : 0;
    reading.problem = path + ": " + (!regular ? "not a regular file"
                                     : error != 0 ? std::strerror(error)
                                                  : "cannot be read");
    return reading;
  }
  return ParseConfigText(*text, path, home);
}

}  // namespace korvanta

namespace korvanta {

PanelOptions WithConfigFile(const CommandLine& line, const ConfigFile& config) {
  PanelOptions options = line.options;
  if (!options.listen) options.listen = config.listen;
  // The option can only switch this on, so a "yes" in the file can't be undone from the command
  // line.
  if (!options.watch_receiver) options.watch_receiver = config.watch_receiver.value_or(false);
  const SettingsDirectory settings =
      FindSettingsDirectory(line.dir_given ? line.options.settings_dir : config.dir);
  options.settings_dir = settings.path;
  options.make_settings_dir = settings.made_on_first_save;
  return options;
}

}  // namespace korvanta
