// korvanta-mem on a directory a panel is using: refused while the panel runs,
// done after Q, and the next panel shows what was imported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "companion_run.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

// These tests run korvanta-mem on settings directories in temporary folders and compare the files
// byte for byte, with a real panel on a simulated receiver wherever the two programs meet. An
// imported list goes after the two VFO rows held in kSettings, which have to survive each import
// unchanged. The remaining tests take a list through CHIRP and back, feed in rows with terminal
// escapes, and export the memories in both CSV forms.
const std::string kSettings =
    "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
// The lower-case name must come out in capitals, and the second row is beyond the receiver's
// range. Memories are numbered without gaps, so WWV at Location 3 becomes memory 2.
const std::string kChirp =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
    "1,bbc,9.410000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,50W,,,,,\r\n"
    "2,2m calling,146.520000,,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
    "3,WWV,10.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,50W,,,,,\r\n";

// With exec the panel replaces the pane's shell, so PanePid() is the process ID korvanta-mem names
// in its refusal. The directory is the pane's working directory.
std::string Panel() {
  return "exec " + Program("korvanta-e2e", {"-d", "."}) + " 2>stderr.txt";
}

TEST(MemoryImport, RefusedWhileAPanelRunsThenDoneAfterQ) {
  TempDir dir;
  dir.Write("KORVAHST.DAT", kSettings);
  dir.Write("memories.csv", kChirp);
  SimProcess sim(dir.path());
  ASSERT_TRUE(sim.running());
  // The directory is absolute here because the refusal quotes it as given; the same command serves
  // before, during and after the panel's run.
  const std::string import = Program("korvanta-mem", {"-d", dir.path().string(), "import", "memories.csv"});
  {
    // The inner block ends this session before the import is tried again, and leaves the name free
    // for the next panel.
    TmuxSession pane(Panel(), dir.path());
    ASSERT_TRUE(pane.WaitForRow(2, " Ten-Tec RX-320 PC Radio (ROM 1.06)", kStartMs)) << Dump(pane);
    const Finished refused = RunInDir(import, dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "korvanta-mem: " + dir.path().string() + " is in use by korvanta-e2e (process " +
                               std::to_string(pane.PanePid()) + "): quit the panel with Q first; nothing was changed\n");
    // The refusal must come before any writing: the settings are as they were, and no backup has
    // been made.
    EXPECT_EQ(dir.Read("KORVAHST.DAT"), kSettings);
    EXPECT_FALSE(dir.Exists("KORVABAK.DAT"));
    // A dry run still shows what the import would do.
    const Finished dry = RunInDir(import + " --dry-run", dir.path());
    // The dry run only reads, so it succeeds beside a running panel, but it has to say that a real
    // import would not.
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find("  1  (new)  ->  9.41000 AM 8000 Hz BBC"), std::string::npos) << dry.out;
    EXPECT_NE(dry.out.find("the import itself would be refused"), std::string::npos) << dry.out;
    pane.SendKey("q");
    ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  }
  // Read after Q because the panel saves on quitting; the backup must equal this file, not the one
  // the test wrote at first.
  const std::string quit_file = dir.Read("KORVAHST.DAT");
  const Finished done = RunInDir(import, dir.path());
  EXPECT_EQ(done.status, 0) << done.err;
  EXPECT_EQ(done.err, "korvanta-mem: left out, line 3 (Location 2, 2m calling, 146.520000): 146.520000 MHz is "
                      "outside the receiver's 0.1-30 MHz\n");
  // Frequencies are written without trailing zeros: 9.410000 becomes 9.41 and 10.000000 becomes
  // 10.
  EXPECT_EQ(dir.Read("KORVAHST.DAT"),
            kSettings + "9.41,\"BBC\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
                        "10,\"WWV\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
  EXPECT_EQ(dir.Read("KORVABAK.DAT"), quit_file);

  // The next panel has them.
  TmuxSession pane(Panel(), dir.path());
  // The panel opens on the last memory, so one page up is needed to reach BBC.
  ASSERT_TRUE(pane.WaitForRow(14, " MEMORIES  PgUp/PgDn   G)et #  2   10.00000  WWV", kStartMs)) << Dump(pane);
  pane.SendKey("PPage");
  ASSERT_TRUE(pane.WaitForRow(14, " MEMORIES  PgUp/PgDn   G)et #  1    9.41000  BBC")) << Dump(pane);
  pane.SendKey("g");
  // Recalling the memory must tune the receiver, not just show its entry.
  ASSERT_TRUE(pane.WaitForRow(9, " F)requency =  9.41000    Up/Down arrows")) << Dump(pane);
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
}

// Names with letters of other languages and a narrow AM memory, out to CHIRP,
// through CHIRP's own CSV code, and in again: the same settings file.
TEST(MemoryFiles, ThroughChirpAndBackTheSettingsFileStaysTheSame) {
  // The system's interpreter by its full path, since that is where the Debian package installs
  // CHIRP's modules; another python3 on the PATH might not find them.
  const std::string chirp_python = "/usr/bin/python3";
  if (RunInDir(chirp_python + " -c 'import chirp.drivers.generic_csv'", ".").status != 0) {
    GTEST_SKIP() << "CHIRP (the Debian package chirp) is not installed";
  }
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "first");
  std::filesystem::create_directories(dir.path() / "second");
  const std::string header =
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
      "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";
  // The names arrive as UTF-8. The first literal is split after \xA1 because a hex escape takes in
  // as many hex digits as follow, and the d of "dio" is one.
  dir.Write("in.csv", header +
                          "1,R\xC3\xA1" "dio Nacional,4.885000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NAM,5.00,,,,,,,\r\n"
                          "2,Gy\xC5\x91r,6.025000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,\r\n"
                          "3,M\xC3\xBCnster \xC3\x9F,7.030000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,\r\n");
  // Narrow AM is filter 0, 6000 Hz, whose BFO word is 30576.
  const std::string expected =
      kSettings +
      "4.885,\"R\xA0" "DIO NACIONAL\",0,48,48,30576,\"AM\",0,0,\"MEDIUM\",50,.005,0\r\n"
      "6.025,\"GYOR\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
      "7.03,\"M\x81" "NSTER \xE1\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
  // Puts -d and its directory ahead of the subcommand. The directories are relative, so messages
  // read "first/KORVAHST.DAT" whatever the temporary folder is called.
  auto mem = [](const std::string& directory, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"-d", directory};
    all.insert(all.end(), args.begin(), args.end());
    return Program("korvanta-mem", all);
  };

  // A first import: there is no file before it to keep.
  const Finished first = RunInDir(mem("first", {"import", "in.csv"}), dir.path());
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("\n3 memories written to first/KORVAHST.DAT\n"), std::string::npos) << first.out;
  EXPECT_EQ(first.out.find("KORVABAK"), std::string::npos) << first.out;
  // Names are stored one byte per letter, with the values of code page 437: \xA0, \x81 and \xE1
  // are a with acute, u with diaeresis and sharp s. Plain letters become capitals and accented
  // ones stay small. The o with double acute has no place there and is stored as a plain O.
  EXPECT_EQ(dir.Read("first/KORVAHST.DAT"), expected);
  EXPECT_FALSE(dir.Exists("first/KORVABAK.DAT"));
  {
    // The panel draws the names in its own character set, as they were written.
    SimProcess sim(dir.path() / "first");
    ASSERT_TRUE(sim.running());
    TmuxSession pane(Panel(), dir.path() / "first");
    // The single byte \x81 of the file has to reach the terminal as the UTF-8 pair \xC3\xBC.
    ASSERT_TRUE(pane.WaitForRow(14, " MEMORIES  PgUp/PgDn   G)et #  3    7.03000  M\xC3\xBC" "NSTER \xC3\x9F", kStartMs))
        << Dump(pane);
    pane.SendKey("PPage");
    ASSERT_TRUE(pane.WaitForRow(14, " MEMORIES  PgUp/PgDn   G)et #  1    4.88500  R\xC3\xA1" "DIO NACIONAL")) << Dump(pane);
    pane.SendKey("q");
    // The panel must have ended before this directory is used again below, or the import into it
    // would be refused.
    ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  }

  const Finished exported = RunInDir(mem("first", {"export", "--format", "chirp", "out.csv"}), dir.path());
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The script reads the export with CHIRP's own code, prints what it understood and writes
  // saved.csv, the input of both imports that follow.
  const Finished chirp = RunInDir(chirp_python + " " +
                                      ShellQuote(std::string(KORVANTA_SOURCE_DIR) +
                                                 "/tests/e2e/companions/chirp_csv_round_trip.py") +
                                      " out.csv saved.csv",
                                  dir.path());
  ASSERT_EQ(chirp.status, 0) << chirp.err;
  // What CHIRP itself read from the export.
  EXPECT_EQ(chirp.out,
            "1 R\xC3\xA1" "DIO NACIONAL 4885000 NAM 5.0\n"
            "2 GYOR 6025000 AM 5.0\n"
            "3 M\xC3\xBC" "NSTER \xC3\x9F 7030000 AM 5.0\n");

  const Finished second = RunInDir(mem("second", {"import", "saved.csv"}), dir.path());
  ASSERT_EQ(second.status, 0) << second.err;
  // Equality with the first file shows that nothing was lost on the way, the narrow filter
  // included: NAM comes back as AM with filter 0.
  EXPECT_EQ(dir.Read("second/KORVAHST.DAT"), expected);
  const Finished again = RunInDir(mem("first", {"import", "saved.csv"}), dir.path());
  EXPECT_EQ(again.out,
            "memory 1 (line 2): mode NAM as AM\n"
            "first/KORVAHST.DAT already holds these 3 memories; nothing to change\n")
      << again.err;

  // With a file before, the message says where it is kept.
  dir.Write("one.csv", header + "1,WWV,10.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,\r\n");
  // An import replaces the whole list instead of adding to it: one memory is left where there were
  // three, and the three are in the backup.
  const Finished replaced = RunInDir(mem("second", {"import", "one.csv"}), dir.path());
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(replaced.out, "1 memories written to second/KORVAHST.DAT; the file before is kept as KORVABAK.DAT\n");
  EXPECT_EQ(dir.Read("second/KORVABAK.DAT"), expected);
}

// What a file holds reaches the terminal only as text: a row built to
// retitle and clear the terminal shows its escape bytes as "?".
TEST(MemoryImport, FileBytesNeverReachTheTerminalRaw) {
  // Sets the window title, ended by BEL, then clears the screen: three control bytes among
  // printable ones, so the shown form has exactly three question marks.
  const std::string evil = "\x1B]0;pwned\x07\x1B[2J";
  const std::string shown = "?]0;pwned??[2J";
  const std::string header = "Location,Name,Frequency,Mode,TStep,Duplex\r\n";
  struct HostileCase {
    const char* column;
    std::string row;
    std::string line;  // a line korvanta-mem writes, by hand
  };
  // One case for each column whose text is echoed, as each goes out in a message of its own. Case
  // changes still apply: a mode is shown in capitals, a duplex in small letters. In the kept name
  // the override character and each control byte become one blank, and the cut after 17 characters
  // drops the final J.
  const HostileCase cases[] = {
      {"Name", "1," + evil + ",9.580000,FM,5.00,\r\n",
       "korvanta-mem: left out, line 2 (Location 1, " + shown + ", 9.580000): mode FM: the receiver has AM, USB, "
       "LSB and CW only\n"},
      {"Frequency", "1,BBC," + evil + ",AM,5.00,\r\n",
       "korvanta-mem: left out, line 2 (Location 1, BBC, " + shown + "): frequency \"" + shown +
           "\" is not a frequency\n"},
      {"Mode", "1,BBC,9.580000," + evil + ",5.00,\r\n",
       "korvanta-mem: left out, line 2 (Location 1, BBC, 9.580000): mode ?]0;PWNED??[2J: the receiver has AM, USB, "
       "LSB and CW only\n"},
      {"Location", evil + ",BBC,9.580000,FM,5.00,\r\n",
       "korvanta-mem: left out, line 2 (Location " + shown + ", BBC, 9.580000): mode FM: the receiver has AM, USB, "
       "LSB and CW only\n"},
      {"TStep", "1,BBC,9.580000,AM," + evil + ",\r\n",
       "memory 1 (line 2): step \"" + shown + "\" not a number; step 10 kHz, on whose grid 9.580000 MHz lies\n"},
      {"Duplex", "1,BBC,9.580000,AM,5.00," + evil + "\r\n",
       "memory 1 (line 2): duplex ?]0;pwned??[2j ignored: the receiver listens on Frequency\n"},
      {"Name, kept", "1,\xE2\x80\xAE" "BBC" + evil + ",9.580000,AM,5.00,\r\n",
       // Controls in a name become blanks; cut to 17 characters.
       "  1  (new)  ->  9.58000 AM 8000 Hz  BBC ]0;PWNED  [2\n"},
  };
  for (const HostileCase& c : cases) {
    // A new directory for each case, because the run without --dry-run may rewrite the settings.
    TempDir dir;
    dir.Write("KORVAHST.DAT", kSettings);
    dir.Write("hostile.csv", header + c.row);
    for (const char* dry : {"--dry-run", ""}) {
      std::vector<std::string> args = {"-d", ".", "import", "hostile.csv"};
      // Inserted after "import" and before the file name; for the real run nothing is added, since
      // an empty string would be passed as an argument.
      if (*dry != '\0') args.insert(args.begin() + 3, dry);
      const Finished run = RunInDir(Program("korvanta-mem", args), dir.path());
      // Even when the only row is left out, the run counts as done.
      EXPECT_EQ(run.status, 0) << c.column << run.err;
      const std::string all = run.out + run.err;
      for (const char byte : all) {
        const auto code = static_cast<unsigned char>(byte);
        EXPECT_FALSE((code < 0x20 && code != '\n') || code == 0x7F) << c.column << ": byte " << int{code} << " in\n" << all;
      }
      // The right-to-left override consists of bytes above 0x7F, which the loop over control bytes
      // lets through, so it is looked for separately.
      EXPECT_EQ(all.find("\xE2\x80\xAE"), std::string::npos) << c.column;
      // The expected line starting with "  1" is from the listing and is asked of the dry run
      // only; the warnings must appear in both runs.
      if (*dry != '\0' || c.line.rfind("  1", 0) != 0) {
        EXPECT_NE(all.find(c.line), std::string::npos) << c.column << ":\n" << all;
      }
    }
  }
}

TEST(MemoryExport, BothFormsFromTheSettingsFile) {
  TempDir dir;
  dir.Write("KORVAHST.DAT", kSettings + "9.58,\"BBC\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
  const Finished chirp =
      RunInDir(Program("korvanta-mem", {"-d", ".", "export", "--format", "chirp", "out.csv"}), dir.path());
  EXPECT_EQ(chirp.status, 0) << chirp.err;
  // The stored step of .005 MHz becomes CHIRP's 5.00 kHz, and filter 33 with its 8000 Hz is plain
  // AM, not NAM.
  EXPECT_EQ(dir.Read("out.csv"),
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
            "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
            "1,BBC,9.580000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,\r\n");
  // Without a file name the export goes to standard output.
  const Finished plain = RunInDir(Program("korvanta-mem", {"-d", ".", "export", "--format", "csv"}), dir.path());
  EXPECT_EQ(plain.out,
            "Number,Name,Frequency,Mode,Filter,Bandwidth,BFO,AGC,Step,Volume,LineLevel\r\n"
            "1,BBC,9.58,AM,33,8000,0,MEDIUM,5,48,0\r\n");
  // Without -d, the directory of korvanta.conf, as the panel takes it.
  std::filesystem::create_directories(dir.path() / "config" / "korvanta");
  dir.Write("config/korvanta/korvanta.conf", "dir = " + dir.path().string() + "\n");
  std::filesystem::create_directories(dir.path() / "elsewhere");
  // Run from an empty directory, so the memories can only be found through the dir line of
  // korvanta.conf.
  const Finished configured = RunInDir(
      "cd elsewhere && XDG_CONFIG_HOME=" + ShellQuote((dir.path() / "config").string()) + " " +
          Program("korvanta-mem", {"export", "--format", "csv"}),
      dir.path());
  EXPECT_EQ(configured.out, plain.out) << configured.err;
  // A settings file the panel could not have written is left alone.
  dir.Write("KORVAHST.DAT", "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\n");
  dir.Write("memories.csv", kChirp);
  const Finished refused = RunInDir(Program("korvanta-mem", {"-d", ".", "import", "memories.csv"}), dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("is not in the form the panel writes"), std::string::npos) << refused.err;
  // Refused for its form, a single VFO row ended by a bare newline, the file must keep every byte.
  EXPECT_EQ(dir.Read("KORVAHST.DAT"), "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\n");
}

}  // namespace
}  // namespace korvanta::testing
