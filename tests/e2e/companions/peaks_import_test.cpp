// Scan peaks into memories: korvanta-scan's peaks (and its readings) from
// the demo's simulated band, added by korvanta-mem to a bank that has
// memories already, named from the schedule, and out again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "companion_run.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

const std::string kSettings =
    "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kWwv = "10,\"WWV\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

std::string Mem(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-d", dir};
  all.insert(all.end(), args.begin(), args.end());
  return Program("korvanta-mem", all);
}

TEST(ScanPeaksIntoMemories, TheBandScansPeakBecomesANamedMemoryAddedToTheBank) {
  TempDir dir;
  const int port = FreePort();
  {
    TmuxSession pane("TMPDIR=" + ShellQuote(dir.path().string()) + " exec " +
                         Program("korvanta-demo", {"--listen", std::to_string(port)}),
                     dir.path());
    ASSERT_TRUE(pane.WaitForRow(2, " Ten-Tec RX-320 PC Radio (ROM 1.06)", kStartMs)) << Dump(pane);
    bool reading = false;
    for (int i = 0; i < 250 && !reading; ++i) {
      reading = AskServer(port, "l STRENGTH").rfind("RPRT", 0) != 0;
      if (!reading) TmuxSession::Sleep(20);
    }
    ASSERT_TRUE(reading) << Dump(pane);
    // Below the band, in the noise, as the band scan's own test starts.
    ASSERT_EQ(AskServer(port, "F 9500000"), "RPRT 0");
    ASSERT_TRUE(pane.WaitForRow(9, " F)requency =  9.50000    Up/Down arrows")) << Dump(pane);
    dir.Write("schedule.csv",
              "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;Stop:60;\n"
              "9580;0000-2400;;AUS;Test Station;E;Pac;;1;;\n");
    const Finished scan = RunInDir(
        "COLUMNS=80 " + Program("korvanta-scan", {"--host", std::to_string(port), "9.55", "9.61", "5kHz", "--dwell",
                                                  "500", "--csv", "scan.csv", "--peaks-csv", "peaks.csv",
                                                  "--schedule", "schedule.csv"}),
        dir.path());
    ASSERT_EQ(scan.status, 0) << scan.err;
    pane.SendKey("q");
    EXPECT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  }
  // One peak, the simulator's station, 34 dB (the band scan's test works it
  // out), named by the schedule.
  const std::string peaks = dir.Read("peaks.csv");
  ASSERT_EQ(peaks.rfind("frequency_hz,utc,db,step_hz,station\r\n9580000,", 0), 0u) << peaks;
  EXPECT_EQ(peaks.size(), std::string("frequency_hz,utc,db,step_hz,station\r\n").size() +
                              std::string("9580000,2027-01-03T21:00:00.000Z,34,5000,Test Station\r\n").size())
      << peaks;
  EXPECT_NE(peaks.find(",34,5000,Test Station\r\n"), std::string::npos) << peaks;

  std::filesystem::create_directories(dir.path() / "bank");
  std::filesystem::create_directories(dir.path() / "other");
  dir.Write("bank/KORVAHST.DAT", kSettings + kWwv);
  dir.Write("other/KORVAHST.DAT", kSettings + kWwv);
  // Added after the memories there are, named as the schedule has it.
  const std::string station = "9.58,\"TEST STATION\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
  const Finished dry = RunInDir(Mem("bank", {"import", "--dry-run", "peaks.csv"}), dir.path());
  EXPECT_EQ(dry.out,
            "memory 2 (line 2): name in capitals\n"
            "  2  (new)  ->  9.58000 AM 8000 Hz TEST STATION\n"
            "1 memory stays as it was\n"
            "dry run: bank/KORVAHST.DAT is not changed\n")
      << dry.err;
  EXPECT_EQ(dir.Read("bank/KORVAHST.DAT"), kSettings + kWwv);
  const Finished added = RunInDir(Mem("bank", {"import", "peaks.csv"}), dir.path());
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(dir.Read("bank/KORVAHST.DAT"), kSettings + kWwv + station);
  // Again: the peak is a memory already.
  const Finished again = RunInDir(Mem("bank", {"import", "peaks.csv"}), dir.path());
  EXPECT_EQ(again.err, "korvanta-mem: left out, line 2 (peak 9.580000, TEST STATION): already memory 2\n");
  EXPECT_EQ(dir.Read("bank/KORVAHST.DAT"), kSettings + kWwv + station);
  // Out again, as the panel's own fields.
  const Finished out = RunInDir(Mem("bank", {"export", "--format", "csv"}), dir.path());
  EXPECT_EQ(out.out,
            "Number,Name,Frequency,Mode,Filter,Bandwidth,BFO,AGC,Step,Volume,LineLevel\r\n"
            "1,WWV,10,AM,33,8000,0,MEDIUM,5,48,0\r\n"
            "2,TEST STATION,9.58,AM,33,8000,0,MEDIUM,5,48,0\r\n");
  // Asked to, the peaks become the bank.
  const Finished replaced = RunInDir(Mem("bank", {"import", "--replace", "peaks.csv"}), dir.path());
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(dir.Read("bank/KORVAHST.DAT"), kSettings + station);

  // The readings of --csv: the same peak found in them, named by its frequency.
  const Finished readings = RunInDir(Mem("other", {"import", "scan.csv"}), dir.path());
  EXPECT_EQ(readings.status, 0) << readings.err;
  EXPECT_EQ(dir.Read("other/KORVAHST.DAT"),
            kSettings + kWwv + "9.58,\"9.58\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
  // With the schedule the scan had, named as the peaks file names it.
  const Finished named = RunInDir(Mem("other", {"import", "--replace", "--schedule", "schedule.csv", "scan.csv"}),
                                  dir.path());
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(dir.Read("other/KORVAHST.DAT"), kSettings + station);
}

}  // namespace
}  // namespace korvanta::testing
