// minicom and picocom given the device's stable by-id link, beside the panel
// given the other name the device goes by (a /dev/ttyUSB0-style link): a pty
// and two links. minicom writes a lock named after the by-id link alone
// (measured: minicom 2.8 names it after the path it was given and resolves
// nothing); the panel finds the by-id link by what it leads to and holds and
// checks that name too. picocom writes no lock file (Debian builds it with
// flock), and meets the panel's flock on the device whichever name it was
// given. The panel is the copy that looks for stable links in the test's
// ./serial instead of /dev/serial, and locks in the system's lock directory,
// where minicom does; every name is this test's own.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "sim_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 20000;

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

struct OtherProgram {
  const char* name;
  const char* package_note;
  // The command given the by-id link, left in the pane a while after it ends.
  std::string (*command)(const std::string& path);
  const char* ready_text;    // on its screen once it holds the line
  const char* refused_text;  // on its screen when the panel holds it
  bool writes_lock;          // a lock file named for the link it was given
};

const OtherProgram kPrograms[] = {
    {"minicom", "Debian package minicom",
     [](const std::string& path) { return "minicom -D " + ShellQuote(path) + " -b 1200; sleep 5"; }, "",
     "is locked", true},
    {"picocom", "Debian package picocom",
     [](const std::string& path) { return "picocom -b 1200 " + ShellQuote(path) + "; sleep 5"; },
     // As root the panel's flock refuses it ("cannot lock"); an ordinary user
     // is stopped a step earlier by the line's TIOCEXCL ("cannot open ...:
     // Device or resource busy").
     "Terminal ready", "FATAL: cannot ", false},
};

class StableLinkLock : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/run/lock", W_OK) != 0) GTEST_SKIP() << "/run/lock is not writable";
    dir.Write("KORVAHST.DAT",
              "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
              "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
    fs::create_directories(dir.path() / "serial/by-id");
  }
  // The two links to the pty, named for this process, the test and `tag`
  // (short: minicom cannot open a path whose lock name runs long).
  void MakeLinks(const std::string& tag) {
    const std::string unique = std::to_string(::getpid()) + "-" + tag;
    const fs::path pty = fs::read_symlink(dir.path() / "korvanta-serial");
    // The last program's link goes: it may still be ending, holding its lock.
    if (!by_id.empty()) fs::remove(by_id);
    usb = dir.path() / ("ttyUSB-" + unique);
    fs::create_symlink(pty, usb);
    by_id = dir.path() / "serial/by-id" / ("usb-KORVANTA_" + unique + "-if00-port0");
    fs::create_symlink(pty, by_id);
    by_id_lock = fs::path("/run/lock") / ("LCK.." + by_id.filename().string());
  }
  std::string Panel() const {
    return "exec " + ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e-minicom") + " -p " +
           ShellQuote(usb.string()) + " -d . 2>stderr.txt";
  }
  // Every lock of the panel's in the system's directory carries this test's
  // unique part, or is the pty's own.
  bool NoLockOfThisTestLeft() const {
    const std::string pts = fs::read_symlink(usb).filename().string();
    for (const auto& entry : fs::directory_iterator("/run/lock")) {
      const std::string name = entry.path().filename().string();
      if (name.find(usb.filename().string()) != std::string::npos || name == "LCK..pts_" + pts ||
          name == by_id_lock.filename().string()) {
        ADD_FAILURE() << "left behind: " << name;
        return false;
      }
    }
    return true;
  }
  TempDir dir;
  SimProcess sim{dir.path()};
  fs::path usb, by_id, by_id_lock;
};

TEST_F(StableLinkLock, AProgramGivenTheByIdLinkKeepsThePanelGivenTheOtherNameOut) {
  for (const OtherProgram& other : kPrograms) {
    SCOPED_TRACE(other.name);
    if (!Have(other.name)) {
      ADD_FAILURE() << other.name << " is not installed (" << other.package_note << ")";
      continue;
    }
    MakeLinks(std::string("out-") + other.name);
    TmuxSession program(other.command(by_id.string()), dir.path());
    std::string holder;
    if (other.writes_lock) {
      ASSERT_TRUE(program.WaitFor([&](const auto&) { return fs::exists(by_id_lock); }, kStartMs))
          << program.Row(1);
      std::getline(std::ifstream(by_id_lock), holder);
      holder = holder.substr(holder.find_first_not_of(' '));
    } else {
      ASSERT_TRUE(program.WaitForText(other.ready_text, kStartMs)) << program.Row(1);
    }
    {
      TmuxSession panel(Panel(), dir.path());
      ASSERT_TRUE(panel.WaitForExit(kStartMs)) << panel.Row(2);
      EXPECT_EQ(panel.ExitStatus(), 1);
    }
    EXPECT_EQ(dir.Read("stderr.txt"),
              "korvanta: error 68 (device unavailable): " + usb.string() + " is in use by " +
                  (holder.empty() ? std::string("another program") : "process " + holder) + "\n");
    EXPECT_EQ(sim.BytesIn(), "");  // the panel never spoke on the line
  }
}

TEST_F(StableLinkLock, AProgramGivenTheByIdLinkFindsThePanelGivenTheOtherName) {
  MakeLinks("in");
  TmuxSession panel(Panel(), dir.path());
  ASSERT_TRUE(panel.WaitForRow(2, " Ten-Tec RX-320 PC Radio (ROM 1.06)", kStartMs)) << panel.Row(2);
  std::string text;
  std::getline(std::ifstream(by_id_lock), text);
  EXPECT_EQ(text.substr(text.find_first_not_of(' ')), std::to_string(panel.PanePid()));
  for (const OtherProgram& other : kPrograms) {
    SCOPED_TRACE(other.name);
    if (!Have(other.name)) {
      ADD_FAILURE() << other.name << " is not installed (" << other.package_note << ")";
      continue;
    }
    TmuxSession program(other.command(by_id.string()), dir.path());
    EXPECT_TRUE(program.WaitForText(other.refused_text, kStartMs)) << program.Row(1) << program.Row(2);
  }
  panel.SendKey("q");
  ASSERT_TRUE(panel.WaitForExit(10000));
  EXPECT_EQ(panel.ExitStatus(), 0);
  EXPECT_TRUE(NoLockOfThisTestLeft());
}

}  // namespace
}  // namespace korvanta::testing
