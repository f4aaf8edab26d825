// minicom and the panel on one line, each given the same link name: each
// sees the other's UUCP lock and keeps off. minicom names its lock after the
// path it was given (LCK..NAME, the link itself, not what it leads to); the
// panel writes that name as well as the resolved one. The real panel binary
// is used, with the system's lock directory, so the link gets a name no other
// test uses.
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

bool HaveMinicom() { return std::system("command -v minicom >/dev/null 2>&1") == 0; }

class MinicomLock : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveMinicom()) GTEST_SKIP() << "minicom is not installed (Debian package minicom)";
    if (::access("/run/lock", W_OK) != 0) GTEST_SKIP() << "/run/lock is not writable";
    dir.Write("KORVAHST.DAT",
              "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
              "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
    // One name a test: a minicom that ends takes a moment to remove its lock.
    link = dir.path() / ("korvanta-" + std::to_string(::getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_symlink(fs::read_symlink(dir.path() / "korvanta-serial"), link);
    lock = fs::path("/run/lock") / ("LCK.." + link.filename().string());
  }
  std::string Panel() const {
    return "exec " + ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta") + " -p " +
           ShellQuote(link.string()) + " -d . 2>stderr.txt";
  }
  // minicom as an operator starts it: its lock file and all. It stays in the
  // pane (or leaves its message there) for a while after it ends.
  std::string Minicom() const { return "minicom -D " + ShellQuote(link.string()) + " -b 1200; sleep 5"; }
  TempDir dir;
  SimProcess sim{dir.path()};
  fs::path link;
  fs::path lock;
};

TEST_F(MinicomLock, APanelGivenTheLinkMinicomHoldsIsRefusedNamingIt) {
  TmuxSession minicom(Minicom(), dir.path());
  ASSERT_TRUE(minicom.WaitFor([&](const auto&) { return fs::exists(lock); }, kStartMs)) << minicom.Row(1);
  std::string text;
  std::getline(std::ifstream(lock), text);
  const std::string holder = text.substr(text.find_first_not_of(' '));
  {
    TmuxSession panel(Panel(), dir.path());
    ASSERT_TRUE(panel.WaitForExit(kStartMs)) << panel.Row(2);
    EXPECT_EQ(panel.ExitStatus(), 1);
  }
  EXPECT_EQ(dir.Read("stderr.txt"), "korvanta: error 68 (device unavailable): " + link.string() +
                                        " is in use by process " + holder + "\n");
  EXPECT_EQ(sim.BytesIn(), "");  // the panel never opened the line
}

TEST_F(MinicomLock, MinicomGivenTheLinkThePanelHoldsFindsItLocked) {
  TmuxSession panel(Panel(), dir.path());
  ASSERT_TRUE(panel.WaitForRow(2, " Ten-Tec RX-320 PC Radio (ROM 1.06)", kStartMs)) << panel.Row(2);
  std::string text;
  std::getline(std::ifstream(lock), text);
  EXPECT_EQ(text.substr(text.find_first_not_of(' ')), std::to_string(panel.PanePid()));
  {
    TmuxSession minicom(Minicom(), dir.path());
    EXPECT_TRUE(minicom.WaitForText("is locked", kStartMs)) << minicom.Row(1) << minicom.Row(2);
  }
  panel.SendKey("q");
  ASSERT_TRUE(panel.WaitForExit(10000));
  EXPECT_EQ(panel.ExitStatus(), 0);
  EXPECT_FALSE(fs::exists(lock));
}

}  // namespace
}  // namespace korvanta::testing
