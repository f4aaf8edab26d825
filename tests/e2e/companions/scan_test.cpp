// korvanta-scan against the real panel (korvanta-demo --listen, its
// simulated band) and against Hamlib's own rigctld.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "companion_run.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

// Long enough for a fresh strength poll after each set on the paced line.
const std::string kDwell = "500";

struct CsvPoint {
  long long hz = 0;
  std::string utc;
  std::string raw;
  int db = 0;
};

std::vector<CsvPoint> CsvPoints(const std::string& csv, std::string& header) {
  std::vector<CsvPoint> points;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, header);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CsvPoint p;
    std::istringstream fields(line);
    std::string hz, db;
    std::getline(fields, hz, ',');
    std::getline(fields, p.utc, ',');
    std::getline(fields, p.raw, ',');
    std::getline(fields, db, ',');
    p.hz = std::stoll(hz);
    p.db = std::stoi(db);
    points.push_back(p);
  }
  return points;
}

class ScanThroughThePanel : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = FreePort();
    pane_ = std::make_unique<TmuxSession>(
        "TMPDIR=" + ShellQuote(dir_.path().string()) + " exec " +
            Program("korvanta-demo", {"--listen", std::to_string(port_)}),
        dir_.path());
    ASSERT_TRUE(pane_->WaitForRow(2, " Ten-Tec RX-320 PC Radio (ROM 1.06)", kStartMs)) << Dump(*pane_);
    // A strength is in once the port answers a number ("=" alone would be
    // the frequency row's).
    bool reading = false;
    for (int i = 0; i < 250 && !reading; ++i) {
      reading = AskServer(port_, "l STRENGTH").rfind("RPRT", 0) != 0;
      if (!reading) TmuxSession::Sleep(20);
    }
    ASSERT_TRUE(reading) << Dump(*pane_);
  }
  void TearDown() override {
    pane_->SendKey("q");
    EXPECT_TRUE(pane_->WaitForExit(kStartMs)) << Dump(*pane_);
  }
  TempDir dir_;
  int port_ = 0;
  std::unique_ptr<TmuxSession> pane_;
};

TEST_F(ScanThroughThePanel, TheSimulatedStationIsThePeakAndTheReceiverComesBack) {
  // The simulator has a station at 9.58 MHz: full strength inside the 8 kHz
  // filter's half width, falling off outside it. The receiver starts in the
  // noise below the band, so that no reading of the start-up frequency
  // (1.39 MHz, a strong station) can stand for the first point.
  ASSERT_EQ(AskServer(port_, "F 9500000"), "RPRT 0");
  ASSERT_TRUE(pane_->WaitForRow(9, " F)requency =  9.50000    Up/Down arrows")) << Dump(*pane_);
  TmuxSession::Sleep(1000);  // a few polls at 9.5 MHz
  dir_.Write("schedule.csv",
             "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;Stop:60;\n"
             "9580;0000-2400;;AUS;Test Station;E;Pac;;1;;\n");
  const Finished run = RunInDir(
      "COLUMNS=80 " + Program("korvanta-scan", {"--host", std::to_string(port_), "9.55", "9.61", "5kHz",
                                                "--dwell", kDwell, "--csv", "scan.csv", "--svg", "scan.svg",
                                                "--schedule", "schedule.csv"}),
      dir_.path());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");  // no terminal: no progress bar either
  std::string header;
  const std::vector<CsvPoint> points = CsvPoints(dir_.Read("scan.csv"), header);
  EXPECT_EQ(header, "frequency_hz,utc,raw,db\r");
  ASSERT_EQ(points.size(), 13u);
  std::size_t strongest = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].hz, 9'550'000 + 5'000 * static_cast<long long>(i));
    EXPECT_FALSE(points[i].raw.empty());
    EXPECT_EQ(points[i].utc.size(), 24u) << points[i].utc;
    if (points[i].db > points[strongest].db) strongest = i;
  }
  EXPECT_EQ(points[strongest].hz, 9'580'000);
  // 26000 raw at the station: round(20 log10 26000) - 54 = 34 dB; five kHz
  // off it a good deal less, far off it the noise.
  EXPECT_EQ(points[strongest].db, 34);
  EXPECT_LT(points[strongest - 1].db, 34);
  EXPECT_LT(points[strongest + 1].db, 34);
  EXPECT_LT(points.front().db, 0);
  EXPECT_LT(points.back().db, 0);
  // The plot names the peak; the SVG is there.
  EXPECT_NE(run.out.find("9.580"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  peak 9.5800 MHz  34 dB  Test Station"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("9.580 Test Station"), std::string::npos) << run.out;  // over the bar
  EXPECT_NE(dir_.Read("scan.svg").find(">9.580 Test Station</text>"), std::string::npos);
  // Back where it was found, on the panel and as clients read it.
  EXPECT_TRUE(pane_->WaitForRow(9, " F)requency =  9.50000    Up/Down arrows")) << Dump(*pane_);
  EXPECT_EQ(AskServer(port_, "f"), "9500000");
}

TEST_F(ScanThroughThePanel, AKeyOnThePanelStopsTheScan) {
  const std::string command =
      "COLUMNS=80 " + Program("korvanta-scan", {"--host", std::to_string(port_), "9.40", "9.90", "5kHz",
                                                "--dwell", "800"}) +
      " >scan.out 2>scan.err; echo $? >scan.status";
  TmuxSession scan(command, dir_.path());
  ASSERT_TRUE(pane_->WaitForText(" F)requency =  9.41000")) << Dump(*pane_);
  pane_->SendKey("Down");  // never a point the scan comes to next
  auto ended = [&] { return !dir_.Read("scan.status").empty(); };
  for (int i = 0; i < 500 && !ended(); ++i) TmuxSession::Sleep(20);
  ASSERT_TRUE(ended()) << dir_.Read("scan.err");
  EXPECT_EQ(dir_.Read("scan.status"), "3\n");
  const std::string err = dir_.Read("scan.err");
  EXPECT_NE(err.find("korvanta-scan: the operator took over: the receiver is on 9.4"), std::string::npos) << err;
  EXPECT_NE(err.find("and left it there"), std::string::npos) << err;
  // The operator's frequency stands.
  EXPECT_EQ(pane_->Row(9).substr(0, 18), " F)requency =  9.4") << Dump(*pane_);
}

// While the operator is in a prompt the panel takes the scan's set but does
// not poll: the strength it has is the frequency's before. The scan is told
// so ("timed out"), asks again for its 3 s, then stops without recording a
// point; after the prompt the receiver is back where it was found.
TEST_F(ScanThroughThePanel, AScanDuringAPromptStopsRatherThanRecordAnOldReading) {
  pane_->SendKey("F");
  ASSERT_TRUE(pane_->WaitForRow(7, " Enter Frequency in MHz ? ")) << Dump(*pane_);
  const Finished run = RunInDir(
      "COLUMNS=80 " + Program("korvanta-scan", {"--host", std::to_string(port_), "9.40", "9.41", "5kHz",
                                                "--csv", "scan.csv"}),
      dir_.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "korvanta-scan: no strength reading for 9.400000 MHz came within 3 s (the server timed out; "
            "a panel reads the receiver only while it waits for a command key); stopped rather than "
            "record an old reading\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(dir_.Read("scan.csv"), "");  // no point, so no file
  pane_->SendKey("Enter");  // the empty answer leaves the prompt
  EXPECT_TRUE(pane_->WaitForRow(9, " F)requency =  1.39000    Up/Down arrows")) << Dump(*pane_);
  EXPECT_EQ(AskServer(port_, "f"), "1390000");
}

TEST(ScanThroughRigctld, HamlibsDummyRigIsScannedAndPutBack) {
  const int port = FreePort();
  DummyRigctld rigctld(port);
  ASSERT_TRUE(rigctld.listening());
  // The dummy starts on 145 MHz, which this receiver does not tune: put it
  // where one could be.
  ASSERT_EQ(rigctld.Ask("F 7050000"), "RPRT 0");
  const std::string before = rigctld.Ask("f");
  ASSERT_EQ(before, "7050000");
  TempDir dir;
  const Finished run = RunInDir(Program("korvanta-scan", {"--host", "127.0.0.1:" + std::to_string(port),
                                                          "7000kHz", "7020kHz", "5kHz", "--csv", "scan.csv",
                                                          "--ascii"}),
                                dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  std::string header;
  const std::vector<CsvPoint> points = CsvPoints(dir.Read("scan.csv"), header);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points.front().hz, 7'000'000);
  EXPECT_EQ(points.back().hz, 7'020'000);
  EXPECT_NE(run.out.find(" MHz "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("\u2588"), std::string::npos) << run.out;  // --ascii: no blocks
  EXPECT_EQ(rigctld.Ask("f"), before);
}

// The server by name, options with "=", and the plot in the terminal's
// character set: blocks under a UTF-8 locale, # under C.
TEST(ScanThroughRigctld, AHostNameOptionsWithEqualsAndThePlotInTheLocalesCharacters) {
  const int port = FreePort();
  DummyRigctld rigctld(port);
  ASSERT_TRUE(rigctld.listening());
  TempDir dir;
  const std::string host = "--host=localhost:" + std::to_string(port);
  // On the dummy's own 145 MHz the scan does not start: no frequency it
  // could put back.
  const Finished refused = RunInDir(Program("korvanta-scan", {host, "7000kHz", "7020kHz", "5kHz"}), dir.path());
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "korvanta-scan: the server answered f with \"145000000\", not a frequency from 0.1 to 30 MHz the "
            "receiver tunes\n");
  EXPECT_EQ(rigctld.Ask("f"), "145000000");

  ASSERT_EQ(rigctld.Ask("F 7050000"), "RPRT 0");
  struct Case {
    const char* locale;
    bool blocks;
  };
  for (const Case& c : {Case{"C", false}, Case{"C.UTF-8", true}}) {
    const Finished run = RunInDir("LC_ALL=" + std::string(c.locale) + " COLUMNS=80 " +
                                      Program("korvanta-scan", {host, "--csv=scan.csv", "--rows=4", "7000kHz",
                                                                "7020kHz", "5kHz"}),
                                  dir.path());
    ASSERT_EQ(run.status, 0) << c.locale << ": " << run.err;
    EXPECT_EQ(run.out.find("\u2588") != std::string::npos, c.blocks) << c.locale << "\n" << run.out;
    EXPECT_EQ(run.out.find("\u2500") != std::string::npos, c.blocks) << c.locale;  // the axis line
    EXPECT_EQ(run.out.find("#") != std::string::npos, !c.blocks) << c.locale;
    std::string header;
    EXPECT_EQ(CsvPoints(dir.Read("scan.csv"), header).size(), 5u);
    EXPECT_EQ(rigctld.Ask("f"), "7050000");
  }
  // The S-unit scale beside the bars, named on the top and the bottom row
  // at least (the dummy's readings wander a few dB round S5).
  const Finished scaled = RunInDir("LC_ALL=C.UTF-8 COLUMNS=80 " +
                                       Program("korvanta-scan", {host, "--s-units", "7000kHz", "7020kHz", "5kHz"}),
                                   dir.path());
  ASSERT_EQ(scaled.status, 0) << scaled.err;
  std::istringstream rows(scaled.out);
  std::vector<std::string> bar_rows;
  for (std::string row; std::getline(rows, row) && bar_rows.size() < 8;) bar_rows.push_back(row);
  ASSERT_EQ(bar_rows.size(), 8u) << scaled.out;
  for (const std::string& row : {bar_rows.front(), bar_rows.back()}) {
    const std::size_t scale = row.rfind("\u2502S");
    ASSERT_NE(scale, std::string::npos) << scaled.out;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(row[scale + 4]))) << row;
  }
  // "=" on an option that takes none is refused, not taken as something else.
  const Finished wrong = RunInDir(Program("korvanta-scan", {"--ascii=yes", "7000kHz", "7020kHz", "5kHz"}), dir.path());
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.err.substr(0, wrong.err.find('\n')), "korvanta-scan: --ascii takes no value");
}

TEST(ScanWithoutAServer, SaysWhoWasNotThere) {
  const int port = FreePort();
  TempDir dir;
  const Finished run =
      RunInDir(Program("korvanta-scan", {"--host", std::to_string(port), "9.4", "9.5", "5kHz"}), dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvanta-scan: cannot connect to 127.0.0.1:" + std::to_string(port) +
                         ": Connection refused (is the panel running with --listen, or rigctld?)\n");
  const Finished usage = RunInDir(Program("korvanta-scan", {"9.5", "9.4", "5kHz"}), dir.path());
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.substr(0, usage.err.find('\n')), "korvanta-scan: STOP is below START");
}

}  // namespace
}  // namespace korvanta::testing
