// The configuration file's lines: what each sets, and the one problem, with
// the file and the line, that a bad one gives.
#include <gtest/gtest.h>

#include "app/config_file.h"
#include "app/settings_directory.h"
#include "faulty_file_system.h"
#include "platform/files/posix_file_system.h"

namespace korvanta {
namespace {

using namespace std::string_view_literals;

// Feeds configuration text to the parser and compares the resulting settings or the exact problem.
// The table goes through ParseConfigText with a made-up path and home, so it needs no files. The
// tests after it cover the steps around the parser: joining the file's value with the command
// line's, reading through the real file system, and reading through one in memory, where links, a
// FIFO and a locked file can be set up at will. Throughout, an empty problem means that the
// reading went well.
constexpr const char* kFile = "/home/ham/.config/korvanta/korvanta.conf";

struct ConfigCase {
  const char* what;
  std::string_view text;  // may hold a NUL
  // Rows fill this in by position: port, listen address, directory, watch, allowed ranges, secret
  // file. The watch is optional, so {} (not in the file) differs from false (the file says no).
  ConfigFile config;    // checked when there is no problem
  const char* problem;  // "" for none
};

// Called while the table below is built, before any test runs, so the texts passed here have to be
// valid ranges.
net::AddressRange Range(const char* text) { return *net::ParseAddressRange(text); }

// Expected problems start at the colon and line number; the test puts the file's name in front. A
// # starts a comment only at the start or after a blank, so /dev/odd=name#1 is kept whole. The row
// with a NUL needs its sv suffix, as a plain literal would end at that byte. Problems name the
// first control byte and echo each one as ?, while the three bytes of the direction override
// become a single ?.
const ConfigCase kCases[] = {
    {"empty", "", {}, ""},
    {"comments and blank lines", "# my receiver\n\n   \n  # indented\n", {}, ""},
    {"all three", "port = /dev/ttyUSB0\nlisten = 4532\ndir = /srv/radio\n",
     {"/dev/ttyUSB0", ListenAddress{"127.0.0.1", 4532}, "/srv/radio", {}, {}, ""}, ""},
    {"blanks and tabs around, CR LF line ends, no final line end",
     "  port\t=\t/dev/serial/by-id/usb-FTDI-if00 \r\nlisten=[::1]:4533\r\ndir =/srv/radio",
     {"/dev/serial/by-id/usb-FTDI-if00", ListenAddress{"::1", 4533}, "/srv/radio", {}, {}, ""}, ""},
    {"~/ is the home", "dir = ~/radio\nport = ~/line\n", {"/home/ham/line", {}, "/home/ham/radio", {}, {}, ""}, ""},
    {"a value with = and # in it", "port = /dev/odd=name#1\n", {"/dev/odd=name#1", {}, "", {}, {}, ""}, ""},
    {"a trailing comment after a blank", "port = /dev/ttyUSB0   # the FTDI one\nlisten = 4532\t# rigctld's\n",
     {"/dev/ttyUSB0", ListenAddress{"127.0.0.1", 4532}, "", {}, {}, ""}, ""},
    {"double quotes keep blanks and #",
     "port = \"/dev/serial/by-id/usb-My Adapter #2\"\ndir = \"~/my radio\"  # below the home\n",
     {"/dev/serial/by-id/usb-My Adapter #2", {}, "/home/ham/my radio", {}, {}, ""}, ""},
    {"single quotes, a double quote inside", "port = '/dev/odd\"name' # x\nwatch-receiver = 'yes'\n",
     {"/dev/odd\"name", {}, "", true, {}, ""}, ""},
    {"a value that is only a comment", "port = # none yet\n", {}, ":1: port needs a value"},
    {"empty quotes", "port = \"\"\n", {}, ":1: port needs a value"},
    {"an unclosed quote", "\nport = \"/dev/ttyUSB0\n", {}, ":2: the quote \" is not closed"},
    {"text after the closing quote", "port = '/dev/ttyUSB0' USB1\n", {},
     ":1: 'USB1' after the closing quote (a comment starts with #)"},
    {"a NUL refuses the line, not cuts the value", "port = /dev/tty\0USB0\n"sv, {},
     ":1: control byte 0x00 in the line 'port = /dev/tty?USB0'"},
    {"escape sequences are echoed cleaned", "listen = 4532\nport = /dev/x\x1b]0;owned\x07\x1b[2J\n", {},
     ":2: control byte 0x1b in the line 'port = /dev/x?]0;owned??[2J'"},
    {"a control byte in a comment line too", "# \x1b[2J\n", {}, ":1: control byte 0x1b in the line '# ?[2J'"},
    {"DEL", "dir = /srv/ra\x7f\n", {}, ":1: control byte 0x7f in the line 'dir = /srv/ra?'"},
    {"a lone CR inside a line", "port = /dev/a\rb\n", {}, ":1: control byte 0x0d in the line 'port = /dev/a?b'"},
    {"a direction override in a name is echoed as ?", "po\xe2\x80\xaert = /dev/ttyUSB0\n", {},
     ":1: unknown setting 'po?rt' (port, listen, listen-allow, listen-secret-file, dir and watch-receiver are known)"},
    {"a tab in a bad line is echoed as ?", "port\t/dev/ttyUSB0\n", {},
     ":1: expected 'name = value', not 'port?/dev/ttyUSB0'"},
    {"watch-receiver yes", "watch-receiver = yes\n", {"", {}, "", true, {}, ""}, ""},
    {"watch-receiver no", "watch-receiver = no\n", {"", {}, "", false, {}, ""}, ""},
    {"listen-allow takes ranges with commas or blanks between",
     "listen-allow = 10.0.0.0/8, fd00::/8 192.168.1.20\n",
     {"", {}, "", {}, {Range("10.0.0.0/8"), Range("fd00::/8"), Range("192.168.1.20")}, ""}, ""},
    {"listen-allow refuses a range with bits past its prefix", "listen-allow = 10.0.0.0/8,10.0.0.1/8\n", {},
     ":1: listen-allow wants addresses or ADDRESS/BITS ranges (10.0.0.0/8, fd00::/8), not '10.0.0.1/8'"},
    {"listen-secret-file below the home", "listen-secret-file = ~/.config/korvanta/secret\n",
     {"", {}, "", {}, {}, "/home/ham/.config/korvanta/secret"}, ""},
    {"listen-secret-file relative", "listen-secret-file = secret\n", {},
     ":1: listen-secret-file wants an absolute path (or one starting with ~/), not 'secret'"},
    {"watch-receiver wants yes or no", "watch-receiver = on\n", {},
     ":1: watch-receiver wants yes or no, not 'on'"},
    {"unknown name", "port = /dev/ttyUSB0\nprot = /dev/ttyUSB1\n", {},
     ":2: unknown setting 'prot' (port, listen, listen-allow, listen-secret-file, dir and watch-receiver are known)"},
    {"names are lower case", "Port = /dev/ttyUSB0\n", {},
     ":1: unknown setting 'Port' (port, listen, listen-allow, listen-secret-file, dir and watch-receiver are known)"},
    {"no equals sign", "\n# fine\nport /dev/ttyUSB0\n", {},
     ":3: expected 'name = value', not 'port /dev/ttyUSB0'"},
    {"no name", "= 4532\n", {}, ":1: expected 'name = value', not '= 4532'"},
    {"no value", "listen =   \n", {}, ":1: listen needs a value"},
    {"bad listen", "listen = 70000\n", {},
     ":1: listen wants [ADDRESS:]PORT with a port of 1-65535, not '70000'"},
    {"relative dir", "dir = radio\n", {},
     ":1: dir wants an absolute path (or one starting with ~/), not 'radio'"},
    {"set twice", "port = /dev/ttyUSB0\n\nport = /dev/ttyUSB1\n", {},
     ":3: port is set again (first on line 1)"},
    {"the first bad line is the one told", "a = 1\nb = 2\n", {},
     ":1: unknown setting 'a' (port, listen, listen-allow, listen-secret-file, dir and watch-receiver are known)"},
};

TEST(ConfigFile, EachLineSetsItsSettingOrIsTheOneProblem) {
  for (const ConfigCase& c : kCases) {
    // The home is passed in, so ~/radio becomes /home/ham/radio whichever account runs the tests.
    const ConfigReading reading = ParseConfigText(c.text, kFile, "/home/ham");
    // An empty expected problem marks a row that must succeed, and then the whole configuration is
    // compared. Otherwise the configuration is not looked at.
    if (*c.problem == '\0') {
      EXPECT_EQ(reading.problem, "") << c.what;
      EXPECT_EQ(reading.config, c.config) << c.what;
    } else {
      EXPECT_EQ(reading.problem, std::string(kFile) + c.problem) << c.what;
    }
  }
}

// --watch-receiver has no "off" form: given, it is on; else the file's
// value; else off.
TEST(ConfigFile, TheWatchIsOnFromTheOptionElseFromTheFileElseOff) {
  PosixFileSystem files;
  struct WatchCase {
    bool option;
    std::optional<bool> file;
    bool on;
  };
  // The telling row is the last: the option is given and the file says no, and the watch is still
  // on. A file without the setting and one that says no end alike when the option is absent.
  const WatchCase cases[] = {{false, std::nullopt, false}, {false, false, false}, {false, true, true},
                             {true, std::nullopt, true},   {true, false, true}};
  for (const WatchCase& c : cases) {
    CommandLine line;
    line.options.watch_receiver = c.option;
    // Set together with the directory below, as the parser leaves them after --dir /srv/radio.
    line.dir_given = true;
    line.options.settings_dir = "/srv/radio";
    ConfigFile config;
    config.watch_receiver = c.file;
    // On a failure the file's value and its presence print as two digits: 00 for not in the file,
    // 01 for no and 11 for yes.
    EXPECT_EQ(WithConfigFile(files, line, config).watch_receiver, c.on)
        << c.option << " " << c.file.value_or(false) << c.file.has_value();
  }
}

// A missing file and an empty path both give an empty configuration and no problem, since having
// no such file is normal. Something that exists but cannot be a configuration file is told, with
// its path and no line number.
TEST(ConfigFile, AMissingFileIsNoConfigurationAndADirectoryIsAProblem) {
  PosixFileSystem files;
  const ConfigReading missing = ReadConfigFile(files, "/nonexistent/korvanta/korvanta.conf", "/home/ham");
  EXPECT_EQ(missing.problem, "");
  EXPECT_EQ(missing.config, ConfigFile{});
  EXPECT_EQ(ReadConfigFile(files, "", "/home/ham").problem, "");
  // The root directory exists on any POSIX system, so this needs no setting up.
  EXPECT_EQ(ReadConfigFile(files, "/", "/home/ham").problem, "/: not a regular file");
}

// The configuration file and the settings directory's choice are looked up
// through the file-system seam, so a file system in memory reaches them.
TEST(ConfigFile, TheLookupsGoThroughTheFileSystemSeam) {
  testing::FaultyFileSystem files;
  files.PutFile("/c/korvanta.conf", "port = /dev/ttyUSB1\n");
  // The last argument makes the file unreadable. On a real disk this would depend on the account,
  // as root can read a file whatever its mode.
  files.PutFile("/c/locked.conf", "port = /dev/ttyUSB1\n", false);
  files.PutFifo("/c/fifo.conf");
  files.PutLink("/c/link.conf", "/c/korvanta.conf");
  // A link to nothing counts as a missing file and so is no problem, while the link above is
  // followed to its file.
  files.PutLink("/c/dangling.conf", "/c/none.conf");
  const struct {
    const char* path;
    const char* port;
    const char* problem;
  } cases[] = {
      {"/c/korvanta.conf", "/dev/ttyUSB1", ""},
      {"/c/link.conf", "/dev/ttyUSB1", ""},
      {"/c/missing.conf", "", ""},
      {"/c/dangling.conf", "", ""},
      {"/c/locked.conf", "", "/c/locked.conf: Permission denied"},
      {"/c/fifo.conf", "", "/c/fifo.conf: not a regular file"},
  };
  for (const auto& c : cases) {
    const ConfigReading reading = ReadConfigFile(files, c.path, "/home/ham");
    // The port is checked on the problem rows too, where it must be empty: a file that cannot be
    // read leaves no setting behind.
    EXPECT_EQ(reading.config.port, c.port) << c.path;
    EXPECT_EQ(reading.problem, c.problem) << c.path;
  }
  // A settings file in the current directory keeps the bank there.
  files.PutFile("KORVAHST.DAT", "");
  EXPECT_EQ(FindSettingsDirectory(files, "").path, ".");
  // The same file is still in the current directory, yet a directory given by the caller is
  // returned as it stands. The search applies only when that argument is empty, as in the line
  // above.
  EXPECT_EQ(FindSettingsDirectory(files, "/radio").path, "/radio");
}

}  // namespace
}  // namespace korvanta
