// The memory list and the MEMORIES line, cell by cell.
#include "panel/memory_commands.h"
#include "panel/memory_list.h"
#include "panel/program.h"
#include "state_fixture.h"

namespace korvanta::testing {
namespace {

class MemoryScreens : public StateTest {
 protected:
  MemoryScreens() { StartWithDefaults(); }
};

// 9.58 in the list's picture "##.#####  ".
const std::string k958 = " 9.58000";

TEST_F(MemoryScreens, SixteenMemoriesFillTheLeftColumnAndStartTheRight) {
  for (int i = 1; i <= 16; ++i) AddStored("M" + std::to_string(i), 9.58f);
  EXPECT_TRUE(ShowMemoryList(rig.program));
  EXPECT_EQ(rig.Trimmed(9), At({{2, " 1"}, {8, k958}, {18, "M1"}, {47, " 16"}, {53, k958}, {63, "M16"}}));
  EXPECT_EQ(rig.Trimmed(17), At({{2, " 9"}, {8, k958}, {18, "M9"}}));
  EXPECT_EQ(rig.Trimmed(18), At({{2, " 10"}, {8, k958}, {18, "M10"}}));
  EXPECT_EQ(rig.Trimmed(23), At({{2, " 15"}, {8, k958}, {18, "M15"}}));
  for (int row : {1, 7, 8, 24, 25}) EXPECT_EQ(rig.Trimmed(row), "") << row;
  // The list stays for the caller's prompt.
  EXPECT_EQ(rig.console.screen().Row(), 10);
  EXPECT_EQ(rig.console.screen().Column(), 1);
}

TEST_F(MemoryScreens, ListShowsMarksFrequenciesAndSeventeenCharactersOfAName) {
  AddStored("ABCDEFGHIJKLMNOPQRST", 0.5f, "D");
  AddStored("BBC", 30.0f);
  AddStored("NEG", -0.5f, "D");
  for (int i = 4; i <= 15; ++i) AddStored("X", 1);
  AddStored("ABCDEFGHIJKLMNOPQRST", 14.2f, "D");  // 16: right-hand column
  AddStored("ABCDEFGHIJKLMNOPQRST", 14.2f);       // 17
  EXPECT_TRUE(ShowMemoryList(rig.program));
  EXPECT_EQ(rig.Trimmed(9), At({{2, " 1"},
                                {8, " 0.50000"},
                                {18, "ABCDEFGHIJKLMNOPQ D"},
                                {47, " 16"},
                                {53, "14.20000"},
                                // The mark takes column 80 in place of the blank.
                                {63, "ABCDEFGHIJKLMNOPQD"}}));
  EXPECT_EQ(rig.Trimmed(10), At({{2, " 2"}, {8, "30.00000"}, {18, "BBC"}, {47, " 17"}, {53, "14.20000"},
                                 {63, "ABCDEFGHIJKLMNOPQ"}}));
  EXPECT_EQ(rig.Trimmed(11), At({{2, " 3"}, {8, "-0.50000"}, {18, "NEG D"}}));
  // Nothing spilled onto the row below the full-length names.
  EXPECT_EQ(rig.Trimmed(12), At({{2, " 4"}, {8, " 1.00000"}, {18, "X"}}));
  EXPECT_EQ(rig.program.memories.entries[16].fields[MemoryField::kName], "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(MemoryScreens, ThirtyMemoriesEndWithTheKeyPromptAndACleanScreen) {
  for (int i = 1; i <= 30; ++i) AddStored("M" + std::to_string(i), 9.58f);
  std::string row8, row22, row23, row24;
  rig.terminal.Do([&] {
    row8 = rig.Trimmed(8);
    row22 = rig.Trimmed(22);
    row23 = rig.Trimmed(23);
    row24 = rig.Trimmed(24);
  });
  rig.terminal.Key(keys::kEnter);
  EXPECT_TRUE(ShowMemoryList(rig.program));
  // The empty line after memory 30 was written on row 24 and scrolled the
  // list up by one row under the prompt.
  EXPECT_EQ(row8, At({{2, " 1"}, {8, k958}, {18, "M1"}, {47, " 16"}, {53, k958}, {63, "M16"}}));
  EXPECT_EQ(row22, At({{2, " 15"}, {8, k958}, {18, "M15"}, {47, " 30"}, {53, k958}, {63, "M30"}}));
  EXPECT_EQ(row23, "");
  EXPECT_EQ(row24, "   Press Any Key....?");
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(rig.Trimmed(row), "") << row;
  EXPECT_EQ(rig.terminal.keys_left(), 0u);
}

TEST_F(MemoryScreens, ThirtyOneMemoriesStartASecondScreen) {
  for (int i = 1; i <= 31; ++i) AddStored("M" + std::to_string(i), 9.58f);
  rig.terminal.Key(keys::kEnter);
  EXPECT_TRUE(ShowMemoryList(rig.program));
  EXPECT_EQ(rig.Trimmed(9), At({{2, " 31"}, {8, k958}, {18, "M31"}}));
  EXPECT_EQ(rig.Trimmed(10), "");
}

// The list and the MEMORIES line read the stored text back as a double:
// " 2.000005" is 2.00000499999... there, while the single it came from lies
// above the half and would show 2.00001.
TEST_F(MemoryScreens, StoredFrequencyTextIsPicturedAsADouble) {
  AddStored("HALF", 2.000005f);
  ASSERT_EQ(rig.program.memories.entries[1].fields[MemoryField::kFrequency], " 2.000005");
  EXPECT_TRUE(ShowMemoryList(rig.program));
  EXPECT_EQ(rig.Trimmed(9), At({{2, " 1"}, {8, " 2.00000"}, {18, "HALF"}}));
  DrawMemoriesLine(rig.program, 1);
  EXPECT_EQ(rig.Trimmed(14), At({{2, "MEMORIES  PgUp/PgDn   G)et # "},
                                 {31, " 1 "},
                                 {34, "   2.00000  "},
                                 {46, "HALF"}}));
}

TEST_F(MemoryScreens, AnEmptyBankShowsItsMessage) {
  EXPECT_FALSE(ShowMemoryList(rig.program));
  EXPECT_EQ(rig.Trimmed(7), " No Memories have been saved.");
  for (int row : {1, 8, 9}) EXPECT_EQ(rig.Trimmed(row), "") << row;
}

TEST_F(MemoryScreens, MemoriesLine) {
  for (int i = 1; i <= 4; ++i) AddStored("X", 1);
  AddStored("BBC", 9.58f);                        // 5
  for (int i = 6; i <= 11; ++i) AddStored("X", 1);
  AddStored("ABCDEFGHIJKLMNOPQRST", 14.2f, "D");  // 12
  const std::string fixed = "MEMORIES  PgUp/PgDn   G)et # ";

  DrawMemoriesLine(rig.program, 12);
  EXPECT_EQ(rig.Trimmed(14), At({{2, fixed}, {31, " 12 "}, {35, "  14.20000  "}, {47, "ABCDEFGHIJKLMNOPQ D"}}));
  // The shorter line that follows leaves nothing of the longer one.
  DrawMemoriesLine(rig.program, 5);
  EXPECT_EQ(rig.Trimmed(14), At({{2, fixed}, {31, " 5 "}, {34, "   9.58000  "}, {46, "BBC"}}));
  EXPECT_EQ(rig.console.screen().Row(), 15);
  EXPECT_EQ(rig.console.screen().Column(), 1);
  rig.program.memories.entries[5].fields[MemoryField::kMark] = "D";
  DrawMemoriesLine(rig.program, 5);
  EXPECT_EQ(rig.Row(14).substr(45, 5), "BBC D");
}

}  // namespace
}  // namespace korvanta::testing
