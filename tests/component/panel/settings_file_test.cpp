// The settings file on disk: the first run, the save, the backup, and saves
// that fail.
#include <filesystem>

#include "base/run_time_error.h"
#include "panel/settings_file_commands.h"
#include "state_fixture.h"

namespace korvanta::testing {
namespace {

namespace fs = std::filesystem;

using SettingsFile = StateTest;

// Drives reads and saves against real files in a temporary directory and compares the bytes on
// disk with the state in memory. A test usually writes a settings file, reads it, changes the live
// settings, stores them into a VFO and then saves, either directly, through the Quit command or by
// running the whole program. Failing saves are provoked by putting something in the way of a file
// the save has to create.
const std::string kUsbA = "14.2,\"A\",10,30,49,33000,\"USB\",12,0,\"FAST\",51,.001,-.00007\r\n";
const std::string kCwB = "7.05,\"B\",5,20,51,34000,\"CW\",27,600,\"SLOW\",49,.0001,0\r\n";

TEST_F(SettingsFile, FirstRunWithoutAFileShowsTheMessageAndUsesTheDefaults) {
  rig.program.live.tag = " ";
  ReadSettingsFile(rig.program);
  EXPECT_EQ(rig.Trimmed(2), " Not able to read history file.");
  for (int row : {1, 3, 4, 5, 7, 9, 25}) EXPECT_EQ(rig.Trimmed(row), "") << row;
  // The message on row 2 ended its line, which leaves the cursor at the start of row 3.
  EXPECT_EQ(rig.console.screen().Row(), 3);
  EXPECT_EQ(rig.console.screen().Column(), 1);
  ReceiverSettings defaults;
  ApplyDefaultSettings(defaults);
  defaults.tag = "A";
  EXPECT_EQ(rig.program.vfos.a, defaults);
  EXPECT_EQ(static_cast<ReceiverSettings>(rig.program.live), defaults);
  defaults.tag = "B";
  EXPECT_EQ(rig.program.vfos.b, defaults);
  EXPECT_EQ(rig.program.vfos.active, 'A');
  // The count is 1 with no memory stored: entry 0 is not one of the file's memories, and the first
  // one read goes into entry 1.
  EXPECT_EQ(rig.program.memories.count, 1);
  EXPECT_EQ(rig.program.memories.pointer, 0);
}

TEST_F(SettingsFile, QuitAfterTheDefaultsWritesExactlyTheTwoExampleLines) {
  rig.terminal.set_end_when_exhausted(true);
  rig.terminal.Key("q");
  const ProgramEnd end = RunProgram(rig.program);
  EXPECT_EQ(end.status, 0);
  EXPECT_EQ(rig.dir.Read("KORVAHST.DAT"), kExampleFile);
  EXPECT_EQ(Files(), std::set<std::string>{"KORVAHST.DAT"});
}

TEST_F(SettingsFile, SaveThenReadBringsBackBothVfosAndTheMemoriesNotDeleted) {
  rig.dir.Write("KORVAHST.DAT", kUsbA + kCwB);
  ReadSettingsFile(rig.program);
  // AddStored copies the live settings, here VFO A's, so each memory line expected below repeats
  // kUsbA apart from the frequency and the name.
  AddStored("ONE", 9.58f);
  // The "D" mark makes this the deleted memory, so it has no line in the expected file.
  AddStored("GONE", 6.0f, "D");
  AddStored("BBC, LONDON", 15.4f);
  AddStored("ABCDEFGHIJKLMNOPQRST", 21.5f);
  SwitchToVfoB(rig.program.live, rig.program.vfos);  // quit with B active
  // Volume is the fourth field of a line, so B's 20 in kCwB becomes 7 in the file.
  rig.program.live.volume = 7;
  StoreIntoVfoB(rig.program.live, rig.program.vfos);
  ASSERT_TRUE(QuitEnds());

  const std::string file = rig.dir.Read("KORVAHST.DAT");
  EXPECT_EQ(file,
            kUsbA +
                "7.05,\"B\",5,7,51,34000,\"CW\",27,600,\"SLOW\",49,.0001,0\r\n"
                "9.58,\"ONE\",10,30,49,33000,\"USB\",12,0,\"FAST\",51,.001,-.00007\r\n"
                "15.4,\"BBC, LONDON\",10,30,49,33000,\"USB\",12,0,\"FAST\",51,.001,-.00007\r\n"
                "21.5,\"ABCDEFGHIJKLMNOPQRST\",10,30,49,33000,\"USB\",12,0,\"FAST\",51,.001,"
                "-.00007\r\n");

  // The next start.
  rig.program.live = LiveSettings{};
  // The state is reset so that what is checked below can only come from the file.
  rig.program.live.tag = " ";
  rig.program.vfos = VfoBank{};
  rig.program.memories = MemoryBank{};
  ReadSettingsFile(rig.program);
  const Program& p = rig.program;
  // The run ended with B active, yet a read starts on A.
  EXPECT_EQ(p.vfos.active, 'A');
  EXPECT_FLOAT_EQ(p.live.frequency, 14.2f);
  EXPECT_EQ(p.live.sideband_sign, 1.0f);
  EXPECT_FLOAT_EQ(p.vfos.b.volume, 7);
  // Three kept memories after entry 0 give a count of 4, and the pointer rests on the last, 3.
  ASSERT_EQ(p.memories.count, 4);
  EXPECT_EQ(p.memories.pointer, 3);
  EXPECT_EQ(p.memories.entries[1].fields[MemoryField::kName], "ONE");
  EXPECT_EQ(p.memories.entries[2].fields[MemoryField::kName], "BBC, LONDON");
  // The bank holds the frequency as text with a leading blank, which the file's 15.4 does not
  // have.
  EXPECT_EQ(p.memories.entries[2].fields[MemoryField::kFrequency], " 15.4");
  EXPECT_EQ(p.memories.entries[3].fields[MemoryField::kName], "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(SettingsFile, TheBackupHoldsTheFileAsItWasAtTheStartOfTheRun) {
  // The last line has no line end, so a backup written anew from the parsed settings, with CRLF
  // after each line, would not match.
  const std::string old_file = kUsbA + kCwB + "9.58,\"X\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0";
  rig.dir.Write("KORVAHST.DAT", old_file);
  rig.dir.Write("KORVABAK.DAT", "an older backup\r\n");
  ReadSettingsFile(rig.program);
  rig.program.live.frequency = 3.3f;
  StoreIntoActiveVfo(rig.program.live, rig.program.vfos);
  ASSERT_TRUE(QuitEnds());
  EXPECT_EQ(rig.dir.Read("KORVABAK.DAT"), old_file);
  EXPECT_EQ(rig.dir.Read("KORVAHST.DAT").substr(0, 8), "3.3,\"A\",");
  EXPECT_EQ(Files(), (std::set<std::string>{"KORVAHST.DAT", "KORVABAK.DAT"}));
}

// Each way to make the save fail works for root too.
struct Obstacle {
  const char* name;
  const char* directory;  // a directory where the save wants a file
};

TEST_F(SettingsFile, AFailedSaveLeavesTheFilesAndTheRunningStateAsTheyWere) {
  for (const Obstacle& o : {Obstacle{"new file", "KORVAHST.DAT.tmp"},
                            Obstacle{"backup copy", "KORVABAK.DAT.tmp"}}) {
    SCOPED_TRACE(o.name);
    rig.dir.Write("KORVAHST.DAT", kUsbA + kCwB);
    rig.dir.Write("KORVABAK.DAT", "the backup\r\n");
    // A directory blocks a file of the same name by its type, not by permissions, which is why
    // root is stopped as well.
    fs::create_directory(rig.dir.path() / o.directory);
    // Both rounds share one rig; an emptied bank keeps the first round's ONE out of the second.
    rig.program.memories = MemoryBank{};
    ReadSettingsFile(rig.program);
    AddStored("ONE", 9.58f);
    SwitchToVfoB(rig.program.live, rig.program.vfos);
    const LiveSettings live = rig.program.live;
    const VfoBank vfos = rig.program.vfos;

    // The second attempt shows that the first left nothing behind that changes the outcome.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      try {
        SaveSettingsFile(rig.program);
        ADD_FAILURE() << "the save went through";
      } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), 57);
        // The message has to name the blocked temporary, not just the settings file.
        EXPECT_NE(std::string(e.what()).find(o.directory), std::string::npos) << e.what();
      }
      EXPECT_EQ(rig.dir.Read("KORVAHST.DAT"), kUsbA + kCwB) << attempt;
      EXPECT_EQ(rig.dir.Read("KORVABAK.DAT"), "the backup\r\n") << attempt;
      // With the backup's temporary blocked, this also proves that no KORVAHST.DAT.tmp is left
      // over.
      EXPECT_EQ(Files(), (std::set<std::string>{"KORVAHST.DAT", "KORVABAK.DAT", o.directory}));
      EXPECT_EQ(static_cast<ReceiverSettings>(rig.program.live), static_cast<ReceiverSettings>(live));
      EXPECT_EQ(rig.program.vfos.active, 'B');
      EXPECT_EQ(rig.program.vfos.a, vfos.a);
      EXPECT_EQ(rig.program.vfos.b, vfos.b);
    }

    // Once the way is clear the save goes through.
    fs::remove(rig.dir.path() / o.directory);
    // ONE exists only in memory until now, so finding it in the file shows that the failed
    // attempts lost nothing.
    ASSERT_TRUE(QuitEnds());
    EXPECT_EQ(rig.dir.Read("KORVABAK.DAT"), kUsbA + kCwB);
    EXPECT_NE(rig.dir.Read("KORVAHST.DAT").find("\"ONE\""), std::string::npos);
    EXPECT_EQ(Files(), (std::set<std::string>{"KORVAHST.DAT", "KORVABAK.DAT"}));
  }
}

TEST_F(SettingsFile, ASaveIntoAPathUnderARegularFileFails) {
  rig.dir.Write("plain", "x");
  rig.program.settings_dir = rig.dir.path() / "plain";
  // Sets up the state without a read, as only the save is under test.
  StartWithDefaults();
  try {
    SaveSettingsFile(rig.program);
    ADD_FAILURE() << "the save went through";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number(), 57);
  }
  // Lists the temporary directory, not settings_dir, so a file written beside "plain" would show
  // up.
  EXPECT_EQ(Files(), std::set<std::string>{"plain"});
}

TEST_F(SettingsFile, AFailedQuitKeepsTheProgramRunningWithoutAReceiver) {
  rig.dir.Write("KORVAHST.DAT", kUsbA + kCwB);
  fs::create_directory(rig.dir.path() / "KORVAHST.DAT.tmp");
  rig.terminal.set_end_when_exhausted(true);
  rig.terminal.Key(keys::kTab);
  rig.terminal.Key("Q");
  try {
    RunProgram(rig.program);
    // A normal return means that Q ended the run despite the failed save. The expected way out is
    // ScriptEnded, thrown when the loop asks for another key after Tab and Q are used up.
    ADD_FAILURE() << "the program ended";
  } catch (const ScriptEnded&) {
  }
  // Tab switched to B before Q, and the failed save must not undo that: 7.05 is B's frequency in
  // kCwB.
  EXPECT_EQ(rig.program.vfos.active, 'B');
  EXPECT_EQ(rig.program.live.tag, "B");
  EXPECT_FLOAT_EQ(rig.program.live.frequency, 7.05f);
  EXPECT_EQ(rig.dir.Read("KORVAHST.DAT"), kUsbA + kCwB);
}

}  // namespace
}  // namespace korvanta::testing
