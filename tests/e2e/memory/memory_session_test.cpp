// The memory keys on a real terminal: the demo panel under tmux at 80x25,
// quit, restart, and the settings file on disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_clock.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

const std::string kRecordA = "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kRecordB = "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kRecordBbc = "1.39,\"BBC\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

const std::string kFrequency139 = " F)requency =  1.39000    Up/Down arrows";
const std::string kMemory1 = " MEMORIES  PgUp/PgDn   G)et #  1    1.39000  BBC";
const std::string kMemory2 = " MEMORIES  PgUp/PgDn   G)et #  2    9.58000  RFI";

class MemorySession : public ::testing::Test {
 protected:
  // The settings file in the test's directory, where the test reads it.
  static std::string Demo() { return std::string(KORVANTA_BIN_DIR) + "/korvanta-demo --dir ."; }

  static std::string Screen(const TmuxSession& panel) {
    std::string text;
    for (const std::string& line : panel.Capture()) text += line + "\n";
    return text;
  }

  // A prompt on row 7, then the answer and Enter.
  static void Answer(const TmuxSession& panel, const std::string& prompt, const std::string& text) {
    ASSERT_TRUE(panel.WaitForRow(7, prompt)) << Screen(panel);
    panel.SendText(text);
    panel.SendKey("Enter");
  }

  // A browse key's line shows once the panel waits for the next command
  // key, after the command's type-ahead has been emptied: the next key,
  // sent then, cannot be taken by the flush.
  static void Browse(const TmuxSession& panel, const std::string& key, const std::string& row14) {
    panel.SendKey(key);
    ASSERT_TRUE(panel.WaitForRow(14, row14)) << Screen(panel);
  }
  // A browse key that leaves row 14 as it was (the only memory): two new
  // times of day show that its command and its flush are over.
  static void BrowseInPlace(const TmuxSession& panel, const std::string& key,
                            const std::string& row14) {
    panel.SendKey(key);
    ASSERT_TRUE(WaitForNewTimes(panel)) << Screen(panel);
    EXPECT_EQ(panel.Row(14).substr(0, row14.size()), row14);
  }

  TempDir dir;
};

TEST_F(MemorySession, AddBrowseGetDeleteQuitAndRestart) {
  {
    TmuxSession panel(Demo(), dir.path());
    ASSERT_TRUE(panel.WaitForRow(9, kFrequency139, 15000)) << Screen(panel);
    EXPECT_EQ(panel.Row(14), std::string(80, ' '));

    panel.SendKey("IC");
    Answer(panel, " Memory Name ? ", "bbc");
    ASSERT_TRUE(panel.WaitForRow(14, kMemory1)) << Screen(panel);

    panel.SendKey("F");
    Answer(panel, " Enter Frequency in MHz ? ", "9.58");
    ASSERT_TRUE(panel.WaitForRow(9, " F)requency =  9.58000    Up/Down arrows")) << Screen(panel);
    panel.SendKey("IC");
    Answer(panel, " Memory Name ? ", "rfi");
    ASSERT_TRUE(panel.WaitForRow(14, kMemory2)) << Screen(panel);

    // PgUp from the last memory wraps to the first; only row 14 changes.
    Browse(panel, "PPage", kMemory1);
    EXPECT_EQ(panel.Row(9).substr(0, 40), " F)requency =  9.58000    Up/Down arrows");
    Browse(panel, "NPage", kMemory2);
    Browse(panel, "NPage", kMemory1);

    // G tunes the active VFO to memory 1.
    panel.SendKey("g");
    ASSERT_TRUE(panel.WaitForRow(9, kFrequency139)) << Screen(panel);

    panel.SendKey("DC");
    ASSERT_TRUE(panel.WaitForRow(10, "  2     9.58000  RFI")) << Screen(panel);
    Answer(panel, " Memory Number to Delete: ? ", "2");
    Answer(panel, " Deleting  9.58  RFI Are you sure? (Y) ? ", "y");
    ASSERT_TRUE(panel.WaitForRow(9, kFrequency139)) << Screen(panel);
    Browse(panel, "PPage", kMemory2 + " D");

    panel.SendKey("q");
    ASSERT_TRUE(panel.WaitForExit(20000)) << Screen(panel);
    EXPECT_EQ(panel.ExitStatus(), 0);
  }
  const std::string first_file = kRecordA + kRecordB + kRecordBbc;
  EXPECT_EQ(dir.Read("KORVAHST.DAT"), first_file);
  EXPECT_FALSE(dir.Exists("KORVABAK.DAT"));
  EXPECT_FALSE(dir.Exists("KORVAHST.DAT.tmp"));

  {
    // The next start: the deleted memory is gone, BBC is memory 1.
    TmuxSession panel(Demo(), dir.path());
    ASSERT_TRUE(panel.WaitForRow(14, kMemory1, 15000)) << Screen(panel);
    EXPECT_EQ(panel.Row(9).substr(0, 40), kFrequency139);
    BrowseInPlace(panel, "PPage", kMemory1);
    panel.SendKey("q");
    ASSERT_TRUE(panel.WaitForExit(20000)) << Screen(panel);
  }
  EXPECT_EQ(dir.Read("KORVAHST.DAT"), first_file);
  EXPECT_EQ(dir.Read("KORVABAK.DAT"), first_file);
}

}  // namespace
}  // namespace korvanta::testing
