// Add, delete, get, browse and tune to a memory, with scripted keys.
#include "panel/memory_commands.h"
#include "panel/program.h"
#include "panel/settings_file_commands.h"
#include "state_fixture.h"

namespace korvanta::testing {
namespace {

// The tests queue keys in the scripted terminal, call one memory command and then look at the
// bank, the live settings and the screen. Keys must be queued before the call, because the command
// reads them while it runs; a Do action queued between them copies the prompt row before later
// output replaces it. Memories are numbered from 1 and the bank's count is one more than the
// number stored, so a count of 1 is an empty bank. The last test runs the whole program and checks
// the file it saves.
class MemoryCommands : public StateTest {
 protected:
  MemoryCommands() { StartWithDefaults(); }
  const MemoryBank& bank() const { return rig.program.memories; }
  std::string Name(int n) const { return bank().entries[n].fields[MemoryField::kName]; }
  std::string Mark(int n) const { return bank().entries[n].fields[MemoryField::kMark]; }
};

TEST_F(MemoryCommands, AddStoresTheLiveSettingsUnderACapitalisedName) {
  std::string row7;
  rig.terminal.Type("bbc");
  rig.terminal.Do([&] { row7 = rig.Trimmed(7); }, 100);  // during the pause
  AddMemory(rig.program);
  EXPECT_EQ(row7, At({{2, " 1"}, {15, " 1.39"}, {29, "BBC added."}}));
  ASSERT_EQ(bank().count, 2);
  EXPECT_EQ(bank().pointer, 1);
  EXPECT_EQ(Name(1), "BBC");
  EXPECT_EQ(Mark(1), " ");
  // The bank keeps its fields as text, and a positive number has a blank where the minus sign
  // would go.
  EXPECT_EQ(bank().entries[1].fields[MemoryField::kFrequency], " 1.39");
  EXPECT_EQ(rig.program.live.tag, "A");  // the live tag stays the VFO letter
}

TEST_F(MemoryCommands, AddRefusesNamesThatWouldNotComeBackFromTheFile) {
  // The settings file tells the VFO lines from the memories by the tag in the second field, so a
  // memory called A or B would look like a VFO. The answer is capitalised, so "a" is refused as
  // well.
  for (const char* answer : {"", "a", "B", "  "}) {
    rig.terminal.Type(answer);
    AddMemory(rig.program);
    EXPECT_EQ(bank().count, 1) << '"' << answer << '"';
  }
  // The file puts names between double quotes, so a double quote inside a name is turned into a
  // single one.
  rig.terminal.Type("say \"hi\"");
  AddMemory(rig.program);
  ASSERT_EQ(bank().count, 2);
  EXPECT_EQ(Name(1), "SAY 'HI'");
  // Two letters are an ordinary name.
  rig.terminal.Type("ab");
  AddMemory(rig.program);
  EXPECT_EQ(Name(2), "AB");
}

TEST_F(MemoryCommands, TheNinetyNinthAddSucceedsAndTheNextShowsTheFullBankPrompt) {
  // With 98 stored the count is 99. One more brings it to 100, which means 99 memories and a full
  // bank.
  for (int i = 1; i <= 98; ++i) AddStored("M", 1);
  rig.terminal.Type("last");
  AddMemory(rig.program);
  ASSERT_EQ(bank().count, 100);
  EXPECT_EQ(Name(99), "LAST");

  std::string row7;
  // Three seconds on, the message must still be there, so it waits for a key and not for a pause
  // to end.
  rig.terminal.Do([&] { row7 = rig.Trimmed(7); }, 3000);
  rig.terminal.Key(keys::kEnter);
  AddMemory(rig.program);
  EXPECT_EQ(row7, " The maximum of 99 MEMORIES are in use.  Press any key...?");
  EXPECT_EQ(bank().count, 100);
  EXPECT_EQ(rig.terminal.keys_left(), 0u);
}

TEST_F(MemoryCommands, DeleteAsksAboutTheChosenMemoryAndMarksItOnYes) {
  for (int i = 1; i <= 4; ++i) AddStored("M" + std::to_string(i), 9.58f);
  std::string row7;
  // The fraction is cut off, not rounded: 3.9 chooses memory 3, where rounding would give 4.
  rig.terminal.Type("3.9");
  rig.terminal.Do([&] { row7 = rig.Trimmed(7); }, 10);
  rig.terminal.Type("yes");
  DeleteMemory(rig.program);
  EXPECT_EQ(row7, " Deleting  9.58  M3 Are you sure? (Y) ?");
  EXPECT_EQ(Mark(3), "D");
  EXPECT_EQ(bank().count, 5);  // the number stays taken
  for (int n : {1, 2, 4}) EXPECT_EQ(Mark(n), " ") << n;
}

TEST_F(MemoryCommands, DeleteAnswersThatKeepTheMemory) {
  for (int i = 1; i <= 4; ++i) AddStored("M", 9.58f);
  // A number that names no memory: no question follows.
  for (const char* number : {"0", "-1", "x", "", "5", "1E10"}) {
    // With four memories the count is 5, so 5 is the first number past the end. 1E10 is too large
    // for an int and has to be refused before it is converted to one.
    rig.terminal.Type(number);
    DeleteMemory(rig.program);
    EXPECT_EQ(rig.terminal.keys_left(), 0u) << number;
  }
  // An answer deletes only if its first character is Y in either case. The quotes in the last
  // answer keep its leading blank, so it starts with a blank and counts as a no.
  for (const char* answer : {"n", "", "ok", "\"\"", "\" y\""}) {
    rig.terminal.Type("2");
    rig.terminal.Type(answer);
    DeleteMemory(rig.program);
    EXPECT_EQ(Mark(2), " ") << answer;
  }
  rig.terminal.Type("2");
  rig.terminal.Type("Y");
  DeleteMemory(rig.program);
  rig.terminal.Type("2");
  rig.terminal.Type("n");
  DeleteMemory(rig.program);
  EXPECT_EQ(Mark(2), "D");  // a second no leaves the mark
}

TEST_F(MemoryCommands, DeleteOnAnEmptyBankShowsTheMessageAndAsksNothing) {
  rig.terminal.Type("1");
  DeleteMemory(rig.program);
  EXPECT_EQ(rig.Trimmed(7), " No Memories have been saved.");
  // The typed 1 and the Enter after it are both still waiting, so the command read no input.
  EXPECT_EQ(rig.terminal.keys_left(), 2u);
}

TEST_F(MemoryCommands, GetLoadsTheMemoryIntoTheActiveVfo) {
  LiveSettings usb = rig.program.live;
  usb.mode_name = "USB";
  usb.mode_code = 49;
  usb.mode_offset = -0.00007f;
  usb.frequency = 9.58f;
  usb.tag = "BBC";
  StoreEntry(rig.program.memories, 1, usb, "D");  // a deleted memory loads too
  rig.program.memories.count = 2;
  rig.program.memories.pointer = 1;
  // With B active, the checks below can tell loading into the active VFO from loading into A.
  SwitchToVfoB(rig.program.live, rig.program.vfos);
  // The sign is 0 before the call, so the 1 found afterwards must come from GetMemory, which has
  // to derive it from the mode.
  ASSERT_EQ(rig.program.live.sideband_sign, 0.0f);

  GetMemory(rig.program);
  const Program& p = rig.program;
  EXPECT_EQ(p.live.tag, "B");
  EXPECT_EQ(p.live.sideband_sign, 1.0f);
  EXPECT_FLOAT_EQ(p.live.frequency, 9.58f);
  EXPECT_FLOAT_EQ(p.live.mode_offset, -0.00007f);
  EXPECT_EQ(p.vfos.active, 'B');
  // The cast leaves only the part of the live settings that a VFO stores; the sideband sign is not
  // in it.
  EXPECT_EQ(p.vfos.b, static_cast<ReceiverSettings>(p.live));
  EXPECT_FLOAT_EQ(p.vfos.a.frequency, 1.39f);
}

TEST_F(MemoryCommands, GetAndBrowseDoNothingOnAnEmptyBank) {
  const LiveSettings before = rig.program.live;
  GetMemory(rig.program);
  BrowseMemory(rig.program, +1);
  EXPECT_EQ(static_cast<ReceiverSettings>(rig.program.live), static_cast<ReceiverSettings>(before));
  EXPECT_EQ(bank().pointer, 0);
  EXPECT_EQ(rig.Trimmed(14), "");
}

TEST_F(MemoryCommands, BrowseWrapsAroundAndRedrawsOnlyTheMemoriesLine) {
  for (int i = 1; i <= 4; ++i) AddStored("M" + std::to_string(i), static_cast<float>(i));
  struct Step {
    int direction;
    int pointer;
  };
  rig.program.memories.pointer = 4;
  // Each step starts where the one before ended: 4 up wraps to 1, 1 down wraps to 4, then 3, then
  // 4 again.
  for (const Step& s : {Step{+1, 1}, Step{-1, 4}, Step{-1, 3}, Step{+1, 4}}) {
    BrowseMemory(rig.program, s.direction);
    EXPECT_EQ(bank().pointer, s.pointer);
    EXPECT_EQ(rig.Row(14).substr(30, 3), " " + std::to_string(s.pointer) + " ");
  }
  for (int row = 1; row <= 25; ++row) {
    if (row != 14) { EXPECT_EQ(rig.Trimmed(row), "") << row; }
  }
  // The other entries still hold their data, so the count alone sets where browsing wraps. With
  // one memory both directions lead back to 1.
  rig.program.memories.count = 2;
  rig.program.memories.pointer = 1;
  for (int direction : {+1, -1}) {
    BrowseMemory(rig.program, direction);
    EXPECT_EQ(bank().pointer, 1);
  }
}

TEST_F(MemoryCommands, TuneToAMemoryPointsAtItAndGetsIt) {
  for (int i = 1; i <= 3; ++i) AddStored("M" + std::to_string(i), static_cast<float>(i));
  std::string row7;
  rig.terminal.Do([&] { row7 = rig.Trimmed(7); });
  rig.terminal.Type("2");
  TuneToMemory(rig.program);
  EXPECT_EQ(row7, " Memory Number to Tune: ?");
  EXPECT_EQ(bank().pointer, 2);
  EXPECT_FLOAT_EQ(rig.program.live.frequency, 2);
  EXPECT_EQ(rig.program.live.tag, "A");
  // Only three memories exist, so 9 is refused and the pointer stays on 2.
  rig.terminal.Type("9");
  TuneToMemory(rig.program);
  EXPECT_EQ(bank().pointer, 2);
}

TEST_F(MemoryCommands, AddingWithAActiveAndQuittingWritesTheVfosAndTheMemorySeparately) {
  // If Q did not end the run, the script would run out and throw instead of leaving the test
  // waiting for a key.
  rig.terminal.set_end_when_exhausted(true);
  // Each key comes after the pauses before it, so that no flush takes it.
  rig.terminal.Key(keys::kIns, 20000);
  rig.terminal.Type("bbc");
  rig.terminal.Key("Q", 5000);
  try {
    RunProgram(rig.program);
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << rig.console.screen().Dump();
  }
  // The two VFO lines come out as in the example file and the memory follows as a line of its own,
  // so storing it under BBC must not change the tag of VFO A.
  EXPECT_EQ(rig.dir.Read("KORVAHST.DAT"),
            kExampleFile + "1.39,\"BBC\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
}

}  // namespace
}  // namespace korvanta::testing
