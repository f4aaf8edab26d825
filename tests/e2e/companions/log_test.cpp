// The logbook with the desk on: a reception noted by the panel's W key and
// one by korvanta-log through the panel's port, in one file; exported as
// ADIF (read back by a strict reader) and as club lines.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "adif_reader.h"
#include "companion_run.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

// A demo panel listening on a port and korvanta-log as its client each add one reception of 5 MHz
// to the same book.csv, and korvanta-log then exports that file in two forms. The panel must have
// tuned and taken a reading before either note is made, so the test waits on the screen and on the
// port first. Both rows must agree in everything the receiver and the schedule supply, and differ
// in report and remarks.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Logbook, NotedByTheKeyAndByTheCompanionExportedAndReadBack) {
  TempDir dir;
  // Chosen before the start because the demo's command line, the polling below and the companion
  // all need the same number.
  const int port = FreePort();
  const std::string season = std::string(KORVANTA_SOURCE_DIR) + "/tests/data/sked-a26.csv";
  TmuxSession pane("TMPDIR=" + ShellQuote(dir.path().string()) + " exec " +
                       Program("korvanta-demo", {"--listen", std::to_string(port), "--schedule", season,
                                                 "--logbook", "book.csv"}),
                   dir.path());
  ASSERT_TRUE(pane.WaitForRow(2, " Ten-Tec RX-320 PC Radio (ROM 1.06)", kStartMs)) << Dump(pane);
  pane.SendKey("F");
  ASSERT_TRUE(pane.WaitForRow(7, " Enter Frequency in MHz ? ")) << Dump(pane);
  pane.SendText("5");
  pane.SendKey("Enter");
  // 5 MHz: four time signals all day; BPM Xian is the file's first.
  ASSERT_TRUE(pane.WaitForRow(20, "     5000 0000-2400 BPM Xian ")) << Dump(pane);
  // A reading of this frequency has come in once the port answers one.
  bool reading = false;
  // An answer starting with RPRT is a status, not a level. The pauses alone add up to 250 x 20 ms
  // = 5 s before the test gives up.
  for (int i = 0; i < 250 && !reading; ++i) {
    reading = AskServer(port, "l STRENGTH").rfind("RPRT", 0) != 0;
    if (!reading) TmuxSession::Sleep(20);
  }
  ASSERT_TRUE(reading) << Dump(pane);
  // The rows here count from 0, so rows[6] is the line WaitForRow calls 7, where the prompts
  // appear.
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return rows[6].find("=") != std::string::npos; }))
      << Dump(pane);

  pane.SendKey("W");
  // Each prompt is awaited before its text is sent, so that no keystroke lands in the wrong field.
  ASSERT_TRUE(pane.WaitForRow(7, " SINPO or SIO ? ")) << Dump(pane);
  pane.SendText("45444");
  pane.SendKey("Enter");
  ASSERT_TRUE(pane.WaitForRow(7, " Remarks ? ")) << Dump(pane);
  pane.SendText("pips and voice");
  pane.SendKey("Enter");
  ASSERT_TRUE(pane.WaitForRow(7, "  Logged: 5000.000 kHz ")) << Dump(pane);
  EXPECT_NE(pane.Row(7).find(" UTC BPM Xian."), std::string::npos) << Dump(pane);

  // The panel is still running: the companion reads the receiver through its port, and both
  // programs resolve book.csv in the same directory.
  const Finished noted = RunInDir(Program("korvanta-log", {"--host", std::to_string(port), "--logbook", "book.csv",
                                                            "--schedule", season, "--report", "454",
                                                            "--remarks", "from the companion"}),
                                  dir.path());
  ASSERT_EQ(noted.status, 0) << noted.err;
  EXPECT_EQ(noted.out.rfind("Logged: 5000.000 kHz AM ", 0), 0u) << noted.out;
  EXPECT_NE(noted.out.find(" UTC BPM Xian\n"), std::string::npos) << noted.out;

  const std::vector<std::string> book = Lines(dir.Read("book.csv"));
  // One header and two receptions; a second header from the companion would make four lines.
  ASSERT_EQ(book.size(), 3u) << dir.Read("book.csv");
  // Lines splits at the newline only, so the carriage return of each CSV row is still at its end.
  EXPECT_EQ(book[0], "utc,dial_hz,corrected_hz,mode,filter_hz,agc,raw,db,dbm,s_units,memory,station,language,"
                     "target,site,report,remarks\r");
  for (std::size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(book[i]);
    // After the 24 characters of time come 32 covering dial_hz to agc with their commas. MEDIUM in
    // both rows shows that the companion learns the AGC setting from the panel as well.
    EXPECT_EQ(book[i].substr(24, 32), ",5000000,5000000,AM,8000,MEDIUM,");
    // Station, language and target come from the schedule; the site is empty, hence the two
    // commas.
    EXPECT_NE(book[i].find(",BPM Xian,-TS,CHN,,"), std::string::npos);
  }
  EXPECT_NE(book[1].find(",45444,pips and voice\r"), std::string::npos);
  EXPECT_NE(book[2].find(",454,from the companion\r"), std::string::npos);

  const Finished adif = RunInDir(Program("korvanta-log", {"--adif", "--logbook", "book.csv"}), dir.path());
  ASSERT_EQ(adif.status, 0) << adif.err;
  const AdifFile file = ReadAdifStrictly(adif.out);
  ASSERT_EQ(file.error, "") << adif.out;
  ASSERT_EQ(file.records.size(), 2u);
  // A missing tag makes at() throw and fails the test. The dBm figure varies, so only its presence
  // is checked.
  for (const auto& record : file.records) {
    EXPECT_EQ(record.at("FREQ"), "5.000000");
    EXPECT_EQ(record.at("MODE"), "AM");
    EXPECT_EQ(record.at("SWL"), "Y");
    EXPECT_EQ(record.at("COMMENT"), "BPM Xian");
    EXPECT_EQ(record.at("APP_KORVANTA_STATION"), "BPM Xian");
    EXPECT_EQ(record.count("APP_KORVANTA_DBM"), 1u);  // measured at 5 MHz
  }
  // Records keep the logbook's order: the key's entry first, then the companion's.
  EXPECT_EQ(file.records[0].at("RST_RCVD"), "45444");
  EXPECT_EQ(file.records[1].at("RST_RCVD"), "454");

  const Finished club = RunInDir(Program("korvanta-log", {"--club", "--logbook", "book.csv"}), dir.path());
  ASSERT_EQ(club.status, 0) << club.err;
  const std::vector<std::string> lines = Lines(club.out);
  ASSERT_EQ(lines.size(), 2u) << club.out;
  EXPECT_EQ(lines[0].rfind("5000 ", 0), 0u);
  EXPECT_NE(lines[0].find(" BPM Xian, -TS, to CHN, S"), std::string::npos) << lines[0];
  // The label follows the length of the report: five digits are given as SINPO, three as SIO.
  EXPECT_NE(lines[0].find(", pips and voice. SINPO 45444. 20"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(", from the companion. SIO 454. 20"), std::string::npos) << lines[1];

  // The message stands for its 2 s; a key then would only cut it short.
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return rows[6].find("=") != std::string::npos; }))
      << Dump(pane);
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
}

}  // namespace
}  // namespace korvanta::testing
