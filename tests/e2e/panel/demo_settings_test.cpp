// Where korvanta-demo keeps its settings: without --dir in its private
// directory, so the files of the directory it was started in stay as they
// were; with --dir in the directory named.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kStartMs = 20000;
// Each record opens with the frequency in MHz and a quoted name. Record A holds 9.58 while the
// demo's default is 1.39, so the frequency row alone tells whether this file was read.
const std::string kRecordA = "9.58,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kRecordB = "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kRecordRfi = "9.58,\"RFI\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kSettings = kRecordA + kRecordB + kRecordRfi;
const std::string kBackup = "an older file, kept as it is\r\n";
const std::string kMemory1 = " MEMORIES  PgUp/PgDn   G)et #  1    9.58000  RFI";

std::string Dump(const TmuxSession& pane) {
  std::string text;
  for (const auto& line : pane.Capture()) text += "|" + line + "|\n";
  return text;
}

// Lists direct entries only, a subdirectory by its name; the set makes two listings comparable
// whatever order the iterator yields.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// Starts the demo in `cwd` with `args`, tunes to 14.2 MHz and quits with Q.
void TuneAndQuit(const fs::path& cwd, const std::string& args, const std::string& frequency_row,
                 const std::string& memory_row) {
  // TMPDIR puts the private directory under cwd/tmp, where ExpectNoPrivateDirectoryLeft looks for
  // it. With exec the demo replaces the shell, so the exit status checked below is the demo's own.
  const std::string command = "TMPDIR=" + ShellQuote((cwd / "tmp").string()) + " exec " +
                              ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-demo") + args;
  TmuxSession pane(command, cwd);
  // A failed ASSERT returns from this helper only; the calling test still goes on to its file
  // checks.
  ASSERT_TRUE(pane.WaitForRow(9, frequency_row, kStartMs)) << Dump(pane);
  // Compares as many columns as memory_row has, so 48 blanks demand that no memory is shown in
  // that stretch.
  EXPECT_EQ(pane.Row(14).substr(0, memory_row.size()), memory_row) << Dump(pane);
  pane.SendKey("F");
  ASSERT_TRUE(pane.WaitForRow(7, " Enter Frequency in MHz ? ")) << Dump(pane);
  pane.SendText("14.2");
  pane.SendKey("Enter");
  ASSERT_TRUE(pane.WaitForRow(9, " F)requency = 14.20000 ")) << Dump(pane);
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

class DemoSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("KORVAHST.DAT", kSettings);
    dir_.Write("KORVABAK.DAT", kBackup);
    fs::create_directory(dir_.path() / "tmp");
  }
  // The demo's private directory goes once the demo has ended.
  void ExpectNoPrivateDirectoryLeft() const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls for up to 5 seconds, because the directory may still be there when the pane is already
    // reported as ended.
    while (!fs::is_empty(dir_.path() / "tmp") && std::chrono::steady_clock::now() < end) {
      TmuxSession::Sleep(20);
    }
    EXPECT_TRUE(fs::is_empty(dir_.path() / "tmp"));
  }
  TempDir dir_;
};

TEST_F(DemoSettings, WithoutDirTheFilesWhereItStartedStayByteForByte) {
  // Taken after SetUp, so "tmp" is in the set; a file added beside the settings fails the later
  // comparison just as a missing one does.
  const std::set<std::string> before = Names(dir_.path());
  // The defaults, not the file here: 1.39 MHz and no memories.
  TuneAndQuit(dir_.path(), "", " F)requency =  1.39000 ", std::string(48, ' '));
  EXPECT_EQ(dir_.Read("KORVAHST.DAT"), kSettings);
  EXPECT_EQ(dir_.Read("KORVABAK.DAT"), kBackup);
  EXPECT_EQ(Names(dir_.path()), before);
  ExpectNoPrivateDirectoryLeft();
}

TEST_F(DemoSettings, WithDirItReadsAndSavesThere) {
  fs::create_directory(dir_.path() / "keep");
  dir_.Write("keep/KORVAHST.DAT", kSettings);
  TuneAndQuit(dir_.path(), " --dir keep", " F)requency =  9.58000 ", kMemory1);
  const std::string saved = dir_.Read("keep/KORVAHST.DAT");
  // rfind with position 0 is a prefix test: record A must now start with the tuned 14.2 instead of
  // 9.58.
  EXPECT_EQ(saved.rfind("14.2,\"A\",", 0), 0u) << saved;
  EXPECT_NE(saved.find(kRecordRfi), std::string::npos) << saved;
  // The backup has to be the settings as they were before this save, byte for byte.
  EXPECT_EQ(dir_.Read("keep/KORVABAK.DAT"), kSettings);
  EXPECT_EQ(dir_.Read("KORVAHST.DAT"), kSettings);
  EXPECT_EQ(dir_.Read("KORVABAK.DAT"), kBackup);
  ExpectNoPrivateDirectoryLeft();
}

}  // namespace
}  // namespace korvanta::testing
