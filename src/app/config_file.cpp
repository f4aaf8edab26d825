#include "app/config_file.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "app/listen_address.h"
#include "app/settings_directory.h"
#include "base/terminal_safe_text.h"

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

bool IsControl(char byte) {
  const auto code = static_cast<unsigned char>(byte);
  return (code < 0x20 && byte != '\t') || code == 0x7f;
}

// The line as it may be echoed on a terminal: each control byte (and
// anything else that is not text) a "?".
std::string Cleaned(std::string_view line) { return TerminalSafeText(line); }

// With home "/home/u/" the value "~/radio" becomes "/home/u/radio"; with an empty home it stays as
// written.
std::string BelowHome(std::string_view value, std::string_view home) {
  if (value.substr(0, 2) != "~/" || home.empty()) return std::string(value);
  std::string path(home);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path + std::string(value.substr(1));
}

// A value as written after the "=": in quotes ("..." or '...') it is taken
// as it stands, blanks and "#" included; unquoted, a "#" at its start or
// after a blank starts a comment, as in the shell. Either way a comment may
// follow. Nothing, with `problem` set, when the quotes do not close or
// something other than a comment follows them.
std::optional<std::string_view> ValueOf(std::string_view written, std::string& problem) {
  written = Trim(written);
  if (!written.empty() && (written.front() == '"' || written.front() == '\'')) {
    const std::size_t close = written.find(written.front(), 1);
    if (close == std::string_view::npos) {
      problem = "the quote " + std::string(1, written.front()) + " is not closed";
      return std::nullopt;
    }
    const std::string_view after = Trim(written.substr(close + 1));
    if (!after.empty() && after.front() != '#') {
      problem = "'" + std::string(after) + "' after the closing quote (a comment starts with #)";
      return std::nullopt;
    }
    return written.substr(1, close - 1);
  }
  for (std::size_t at = 0; at < written.size(); ++at) {
    if (written[at] == '#' && (at == 0 || written[at - 1] == ' ' || written[at - 1] == '\t')) {
      return Trim(written.substr(0, at));
    }
  }
  return written;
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
    if (config.dir.front() != '/') {
      return "dir wants an absolute path (or one starting with ~/), not '" + std::string(value) + "'";
    }
  } else if (name == "listen-allow") {
    // One or more ranges, blanks or commas between them.
    std::string_view rest = value;
    while (!rest.empty()) {
      const std::size_t start = rest.find_first_not_of(", \t");
      if (start == std::string_view::npos) break;
      rest.remove_prefix(start);
      const std::size_t end = rest.find_first_of(", \t");
      const std::string_view one = rest.substr(0, end);
      const std::optional<net::AddressRange> range = net::ParseAddressRange(one);
      if (!range) {
        return "listen-allow wants addresses or ADDRESS/BITS ranges (10.0.0.0/8, fd00::/8), not '" +
               std::string(one) + "'";
      }
      config.listen_allow.push_back(*range);
      rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
  } else if (name == "listen-secret-file") {
    config.listen_secret_file = BelowHome(value, home);
    if (config.listen_secret_file.front() != '/') {
      return "listen-secret-file wants an absolute path (or one starting with ~/), not '" +
             std::string(value) + "'";
    }
  } else if (name == "watch-receiver") {
    if (value != "yes" && value != "no") {
      return "watch-receiver wants yes or no, not '" + std::string(value) + "'";
    }
    config.watch_receiver = value == "yes";
  } else {
    return "unknown setting '" + std::string(name) + "' (port, listen, listen-allow, listen-secret-file, dir and watch-receiver are known)";
  }
  return "";
}

// What is wrong with one line, or nothing.
std::string TakeLine(std::string_view raw, int number, std::string_view home,
                     std::map<std::string, int, std::less<>>& seen, ConfigReading& reading) {
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  // A NUL would cut the value where the system reads it; any control byte
  // means the file is not what its writer meant.
  for (const char byte : raw) {
    if (IsControl(byte)) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned char>(byte));
      return std::string("control byte ") + code + " in the line '" + Cleaned(raw) + "'";
    }
  }
  const std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#') return "";
  const std::size_t equals = line.find('=');
  const std::string_view name = Trim(line.substr(0, equals));
  if (equals == std::string_view::npos || name.empty()) {
    return "expected 'name = value', not '" + Cleaned(line) + "'";
  }
  if (const auto first = seen.find(name); first != seen.end()) {
    return std::string(name) + " is set again (first on line " + std::to_string(first->second) + ")";
  }
  std::string problem;
  const std::optional<std::string_view> value = ValueOf(line.substr(equals + 1), problem);
  if (!value) return problem;
  if (value->empty()) return std::string(name) + " needs a value";
  seen.emplace(std::string(name), number);
  if (name == "dir") reading.dir_line = number;
  return Take(name, *value, home, reading.config);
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
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    const std::string problem = TakeLine(raw, number, home, seen, reading);
    if (!problem.empty()) {
      // Names and values are echoed too: none of it acts on the terminal.
      reading.problem = Cleaned(file_name) + ":" + std::to_string(number) + ": " + Cleaned(problem);
    }
  }
  return reading;
}

ConfigReading ReadConfigFile(FileSystem& files, const std::string& path, std::string_view home) {
  ConfigReading reading;
  if (path.empty()) return reading;
  const PathLook look = files.LookAt(path);
  if (look.kind == PathLook::Kind::kNothing) return reading;
  if (look.kind == PathLook::Kind::kUnreachable) {
    reading.problem = Cleaned(path) + ": " + look.reason;
    return reading;
  }
  const std::optional<std::string> text = files.ReadRegularFile(path);
  if (!text) {
    const bool regular = look.kind == PathLook::Kind::kRegularFile;
    reading.problem = Cleaned(path) + ": " + (!regular              ? "not a regular file"
                                              : !look.reason.empty() ? look.reason
                                                                     : "cannot be read");
    return reading;
  }
  return ParseConfigText(*text, path, home);
}

}  // namespace korvanta

namespace korvanta {

PanelOptions WithConfigFile(FileSystem& files, const CommandLine& line, const ConfigFile& config) {
  PanelOptions options = line.options;
  if (!options.listen) options.listen = config.listen;
  if (!options.watch_receiver) options.watch_receiver = config.watch_receiver.value_or(false);
  if (options.access.allow.empty()) options.access.allow = config.listen_allow;
  options.access.secret_file = config.listen_secret_file;
  const SettingsDirectory settings =
      FindSettingsDirectory(files, line.dir_given ? line.options.settings_dir : config.dir);
  options.settings_dir = settings.path;
  options.make_settings_dir = settings.made_on_first_save;
  return options;
}

}  // namespace korvanta
