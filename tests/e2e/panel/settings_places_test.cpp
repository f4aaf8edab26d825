// Where the real program keeps its settings and what its configuration file
// sets: the data directory for a new user, a KORVAHST.DAT where it starts,
// --dir over both, the file's dir and port, the environment and the options
// over the file, and a bad line that ends the start.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_pane.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

// A frequency of its own in each file, so that the one read shows.
const std::string kHereFile = "7.1,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
                              "7.1,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

// One row of the table: the first fields set up a start of the panel, and the last two say what
// must come of it. Row 9 shows which file was read, and saved_in where the file was written, so a
// panel that read one place and saved in another fails.
struct PlaceCase {
  const char* what;
  bool file_here;           // a KORVAHST.DAT in the directory the panel starts in
  std::string environment;  // with @ for the test's directory
  std::string config;       // korvanta.conf under @/config/korvanta; "" for none
  std::string args;
  std::string saved_in;     // where Q writes KORVAHST.DAT, below @ ("" for @ itself)
  const char* row9;         // the frequency line: which file was read
};

// No file in these cases holds 1.39, so this row means that no bank was read and the panel began
// with its defaults. The bank planted here holds 7.1 and shows as 7.10000.
const char* const kDefaultRow9 = " F)requency =  1.39000";
const char* const kHereRow9 = " F)requency =  7.10000";

// The rows where two places compete fix the order: --dir, then the file's dir, then a bank in the
// starting directory, then the data directory.
const std::vector<PlaceCase> kPlaces = {
    {"a new user: XDG_DATA_HOME", false, "XDG_DATA_HOME=@/data", "", "", "data/korvanta",
     kDefaultRow9},
    {"a new user without XDG_DATA_HOME: the home's", false, "XDG_DATA_HOME= HOME=@/home", "", "",
     "home/.local/share/korvanta", kDefaultRow9},
    {"a bank where it starts is used there", true, "XDG_DATA_HOME=@/data", "", "", "", kHereRow9},
    {"--dir wins over the bank here", true, "XDG_DATA_HOME=@/data", "", "-d @/given", "given",
     kDefaultRow9},
    {"the file's dir wins over the bank here", true, "", "dir = @/configured\n", "", "configured",
     kDefaultRow9},
    {"--dir wins over the file's dir", false, "", "dir = @/configured\n", "--dir=@/given", "given",
     kDefaultRow9},
    {"the file's dir is made at the start when it is not there", false, "",
     "dir = \"@/made/radio\"   # a new folder\n", "", "made/radio", kDefaultRow9},
};

// Puts the directory in for each @, so "@/data" with /tmp/x becomes "/tmp/x/data". The search
// begins again from the front after each replacement, so the directory's own path must not contain
// an @ or the loop would not end.
std::string At(const fs::path& dir, std::string text) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir.string());
  return text;
}

// Not built on ProgramPane, whose SetUp writes a KORVAHST.DAT: a bank in the starting directory
// would keep the new-user cases from reaching the data directory.
class SettingsPlaces : public ::testing::Test {
 protected:
  // The configuration file under @/config, found through XDG_CONFIG_HOME.
  std::string WithConfig(const std::string& config, const std::string& environment) {
    // Without a configuration text no file is written and XDG_CONFIG_HOME is left as the test's
    // own environment has it.
    if (config.empty()) return environment;
    fs::create_directories(dir_.path() / "config/korvanta");
    dir_.Write("config/korvanta/korvanta.conf", At(dir_.path(), config));
    return "XDG_CONFIG_HOME=" + ShellQuote((dir_.path() / "config").string()) + " " + environment;
  }
  TempDir dir_;
};

TEST_F(SettingsPlaces, QSavesWhereTheSettingsAreLookedFor) {
  for (const PlaceCase& c : kPlaces) {
    SCOPED_TRACE(c.what);
    // The cases share one temporary directory, so what an earlier case saved must go first, or it
    // would be read as this case's bank or counted as a stray file.
    for (const char* folder : {"data", "home", "given", "configured", "made", "config", "line"}) {
      fs::remove_all(dir_.path() / folder);
    }
    for (const char* file : {"KORVAHST.DAT", "KORVABAK.DAT"}) fs::remove(dir_.path() / file);
    if (c.file_here) dir_.Write("KORVAHST.DAT", kHereFile);
    // These two exist before the start, while "made" does not, so that the last case shows the
    // panel creating its directory.
    for (const char* given : {"given", "configured"}) fs::create_directory(dir_.path() / given);
    fs::create_directory(dir_.path() / "line");
    SimProcess sim(dir_.path() / "line");
    const std::string port = "-p " + ShellQuote((dir_.path() / "line/korvanta-serial").string());
    TmuxSession pane(Panel(WithConfig(c.config, At(dir_.path(), c.environment)),
                           port + " " + At(dir_.path(), c.args)),
                     dir_.path());
    ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
    ASSERT_TRUE(pane.WaitForRow(9, c.row9, kStartMs)) << Dump(pane);
    pane.SendKey("q");
    ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
    EXPECT_EQ(pane.ExitStatus(), 0) << dir_.Read("stderr.txt");

    const std::string saved = c.saved_in + (c.saved_in.empty() ? "" : "/") + "KORVAHST.DAT";
    // The pointers are compared, not the texts. This works because each row of the table uses one
    // of the two constants; a row with a literal of its own would be taken for the default.
    EXPECT_EQ(dir_.Read(saved).substr(0, 4), c.row9 == kHereRow9 ? "7.1," : "1.39") << saved;
    // Picks out data/korvanta, home/.local/share/korvanta and made/radio. The mode of "given" and
    // "configured" comes from the test's own create_directory, so it says nothing about the panel.
    const bool made_by_the_panel = c.saved_in.find("korvanta") != std::string::npos ||
                                   c.saved_in.find("made") != std::string::npos;
    if (made_by_the_panel) {
      struct stat status {};
      ASSERT_EQ(::lstat((dir_.path() / c.saved_in).c_str(), &status), 0);
      // The mask drops the file type bits and leaves the permissions: the owner alone may enter.
      EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
    // Nothing anywhere else.
    for (const char* other : {"", "given", "configured", "data/korvanta", "home/.local/share/korvanta"}) {
      if (other == c.saved_in) continue;
      const std::string name = std::string(other) + (*other ? "/" : "") + "KORVAHST.DAT";
      // Reached only when another place won over the bank here, which must then be unchanged to
      // the byte.
      if (*other == '\0' && c.file_here) {
        EXPECT_EQ(dir_.Read(name), kHereFile) << "the bank here was changed";
      } else {
        EXPECT_FALSE(dir_.Exists(name)) << name;
      }
    }
  }
}

TEST_F(SettingsPlaces, TheFilesPortGivesWayToTheEnvironmentAndTheOption) {
  const std::string link = (dir_.path() / "line/korvanta-serial").string();
  // Nothing creates this path, so a start that chose it could not show the receiver's title.
  const std::string missing = (dir_.path() / "no-such-port").string();
  struct Case {
    std::string config, environment, args;
  };
  // Each later source overrides a port that leads nowhere: in the last case both the file and the
  // environment name the missing path, and only -p names the simulator's link.
  const std::vector<Case> cases = {
      {"port = " + link + "\n", "", ""},
      {"port = '" + link + "'   # the adapter\n", "", ""},
      {"port = " + missing + "\n", "KORVANTA_PORT=" + ShellQuote(link), ""},
      {"port = " + missing + "\n", "KORVANTA_PORT=" + ShellQuote(missing), "-p " + ShellQuote(link)},
  };
  // Keeps the settings in the starting directory, as no case here names another.
  dir_.Write("KORVAHST.DAT", kHereFile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config + " " + c.environment + " " + c.args);
    fs::remove_all(dir_.path() / "line");
    fs::create_directory(dir_.path() / "line");
    SimProcess sim(dir_.path() / "line");
    TmuxSession pane(Panel(WithConfig(c.config, c.environment), c.args), dir_.path());
    ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
    pane.SendKey("q");
    ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
    EXPECT_EQ(pane.ExitStatus(), 0) << dir_.Read("stderr.txt");
  }
}

TEST_F(SettingsPlaces, ABadLineEndsTheStartNamingTheFileAndTheLine) {
  const std::string environment = WithConfig("# mine\nport = /dev/null\nprot = 4532\n", "");
  TmuxSession pane(PanelThenWait(environment, ""), dir_.path());
  ASSERT_TRUE(pane.WaitForText("[ended 2]", kStartMs)) << Dump(pane);
  pane.SendKey("Enter");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 2);
  // The whole text is compared, so any further output on standard error fails. It must be read
  // before the --help run, whose redirection empties the same stderr.txt.
  EXPECT_EQ(dir_.Read("stderr.txt"),
            "korvanta: " + (dir_.path() / "config/korvanta/korvanta.conf").string() +
                ":3: unknown setting 'prot' (port, listen, listen-allow, listen-secret-file, dir and watch-receiver are known)\n");
  // --help still answers.
  TmuxSession help(PanelThenWait(environment, "--help"), dir_.path());
  ASSERT_TRUE(help.WaitForText("[ended 0]", kStartMs)) << Dump(help);
}

}  // namespace
}  // namespace korvanta::testing
