// korvanta-scan --memories through the real panel's network port, the
// panel on korvanta-sim whose band follows a script: where it stops, when it
// goes on, and the speaker volume on the wire.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../panel/program_pane.h"
#include "companion_run.h"
#include "sim_process.h"
#include "sim_wire_events.h"

namespace korvanta::testing {
namespace {

// Five memories after the two VFOs, the panel's own records (CR LF).
const std::string kSettings =
    std::string(kDefaultSettings) +
    "5.95,\"ONE\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "6.07,\"TWO\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "7.325,\"THREE\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "9.41,\"FOUR\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "11.75,\"FIVE\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
// A carrier on memory 3 (7325 kHz) from the start: 26000 is S9+34 through
// the panel; the noise elsewhere is below S7.
const std::string kCarrierOn = "7325 0 inf 26000\n";
const std::string kCarrierOff = "7325 0 0 26000\n";

// "2027-01-03T21:17:35.120Z" as seconds since 1970.
double EpochOfIso(const std::string& iso) {
  std::tm parts{};
  std::istringstream in(iso);
  in >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%S");
  const double ms = std::stod(iso.substr(20, 3));
  return static_cast<double>(timegm(&parts)) + ms / 1000;
}

double EpochSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class MemoryScan : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("KORVAHST.DAT", kSettings);
    dir_.Write("band.txt", kCarrierOn);
    port_ = FreePort();
    sim_ = std::make_unique<SimProcess>(dir_.path(),
                                        std::vector<std::string>{"--strength-script=" + (dir_.path() / "band.txt").string()});
    panel_ = std::make_unique<TmuxSession>(Panel("", "--listen " + std::to_string(port_)), dir_.path());
    ASSERT_TRUE(panel_->WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(*panel_);
  }
  void TearDown() override {
    panel_->SendKey("q");
    EXPECT_TRUE(panel_->WaitForExit(kStartMs)) << Dump(*panel_);
  }
  std::unique_ptr<TmuxSession> Scan(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--memories", "--host", std::to_string(port_), "--dir", dir_.path().string(),
                                    "--csv", "hits.csv"};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<TmuxSession>(
        "COLUMNS=80 " + Program("korvanta-scan", all) + "; echo \"[ended $?]\"; read reply", dir_.path());
  }
  TempDir dir_;
  int port_ = 0;
  std::unique_ptr<SimProcess> sim_;
  std::unique_ptr<TmuxSession> panel_;
};

TEST_F(MemoryScan, StopsOnTheCarrierGoesOnAfterTheDeadTimeQuietWhileMoving) {
  const std::unique_ptr<TmuxSession> scan = Scan({"--dead", "1"});
  ASSERT_TRUE(scan->WaitForText("stop  memory 3 THREE 7.32500 MHz  +34 dB S9+34", 15000)) << Dump(*scan);
  // The panel shows the stop channel.
  EXPECT_TRUE(panel_->WaitForRow(9, " F)requency =  7.32500    Up/Down arrows")) << Dump(*panel_);
  const double off_at = EpochSeconds();
  dir_.Write("band.txt", kCarrierOff);
  ASSERT_TRUE(scan->WaitForText("[ended 0]", 15000)) << Dump(*scan);
  const std::vector<std::string> screen = scan->Capture();
  std::string shown;
  for (const std::string& line : screen) shown += line + "\n";
  EXPECT_NE(shown.find("on    memory 3 THREE 7.32500 MHz  signal gone, peak +34 dB S9+34"), std::string::npos) << shown;
  EXPECT_NE(shown.find("5 channels tuned, 1 stop; time on the air:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("   3 THREE 7.32500 MHz  1 stop  "), std::string::npos) << shown;

  // One hit, on memory 3.
  const std::string csv = dir_.Read("hits.csv");
  std::istringstream lines(csv);
  std::string header, hit, extra;
  std::getline(lines, header);
  std::getline(lines, hit);
  EXPECT_FALSE(std::getline(lines, extra)) << csv;
  EXPECT_EQ(header, "utc_start,utc_end,memory,name,frequency_hz,peak_db,peak_s,mean_db,mean_s\r");
  ASSERT_GT(hit.size(), 50u) << csv;
  EXPECT_EQ(hit.substr(50, 27), "3,THREE,7325000,34.0,S9+34,") << hit;
  // The mean is the carrier's while it was on (34 dB with the noise on top
  // now and then), not pulled down by the dead time's noise.
  const std::string mean = hit.substr(77, hit.find(',', 77) - 77);
  EXPECT_GE(std::stod(mean), 33.0) << hit;
  EXPECT_LE(std::stod(mean), 34.5) << hit;
  // Stamped when it went on again: not before the dead time after the
  // carrier went off.
  const std::string end = hit.substr(25, 24);  // 2027-01-03T21:17:35.120Z
  const double ended_at = EpochOfIso(end);
  EXPECT_GE(ended_at - off_at, 1.0) << end;
  EXPECT_LT(ended_at - off_at, 2.0) << end;

  // Quiet while moving, audible at the stop, quiet again before the next
  // channel is tuned, and the volume back at the end (the receiver stays).
  // The last volume is taken at once and goes out at the panel's next
  // command wait, a moment after the scan has ended.
  const std::vector<std::string> expected = {"V 3F", "tuned 5.950000", "tuned 6.070000", "tuned 7.325000", "V 0F",
                                             "V 3F", "tuned 9.410000", "tuned 11.750000", "V 0F"};
  Eventually([&] { return FromTheFirstMute(LevelsAndTunings(sim_->LogLines(), "V")) == expected; }, 5000);
  const std::vector<WireEvent> wire = LevelsAndTunings(sim_->LogLines(), "V");
  EXPECT_EQ(FromTheFirstMute(wire), expected);
  // On the wire: not before the dead time after the carrier went off, and
  // soon after it (the drop is seen within a poll and a look, the dead
  // time ends at the next look, then the muting goes out and its own fresh
  // poll is waited for: about 0.6 s in all on an idle machine).
  double resumed_at = 0;
  for (const WireEvent& e : wire) {
    if (e.what == "tuned 9.410000") resumed_at = e.at;
  }
  EXPECT_GE(resumed_at - off_at, 1.0);
  EXPECT_LT(resumed_at - off_at, 2.5) << "resumed " << resumed_at - off_at << " s after the carrier went off";
  EXPECT_EQ(AskServer(port_, "f"), "11750000");
  scan->SendKey("Enter");
}

TEST_F(MemoryScan, SpacePausesEnterGoesOnQStopsWhereItIs) {
  const std::unique_ptr<TmuxSession> scan = Scan({"--passes", "inf"});
  ASSERT_TRUE(scan->WaitForText("stop  memory 3 THREE 7.32500 MHz", 15000)) << Dump(*scan);
  scan->SendKey("Space");
  ASSERT_TRUE(scan->WaitForText("pause memory 3 THREE 7.32500 MHz  (Enter goes on, q stops here)")) << Dump(*scan);
  scan->SendKey("Enter");
  ASSERT_TRUE(scan->WaitForText("go on memory 3 THREE")) << Dump(*scan);
  // Round the list and back to the carrier: a second stop.
  ASSERT_TRUE(scan->WaitFor([](const std::vector<std::string>& lines) {
    int stops = 0;
    for (const std::string& line : lines) stops += line.find("stop  memory 3 THREE") != std::string::npos;
    return stops == 2;
  })) << Dump(*scan);
  scan->SendKey("q");
  ASSERT_TRUE(scan->WaitForText("[ended 0]")) << Dump(*scan);
  EXPECT_EQ(AskServer(port_, "f"), "7325000");  // left where it stopped
  EXPECT_TRUE(panel_->WaitForRow(12, " V)olume    =  48         Home/End  Esc to MUTE")) << Dump(*panel_);
  // Audible at the end.
  auto last_volume = [&] {
    const std::vector<std::string> wire = FromTheFirstMute(LevelsAndTunings(sim_->LogLines(), "V"));
    return wire.empty() ? std::string() : wire.back();
  };
  Eventually([&] { return last_volume() == "V 0F"; }, 5000);
  EXPECT_EQ(last_volume(), "V 0F");
  scan->SendKey("Enter");
}

// Memories it cannot use are told before any server is asked (nobody
// listens on the port given).
TEST(MemoryScanRefuses, MemoriesItCannotUse) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "far");
  std::filesystem::create_directories(dir.path() / "empty");
  dir.Write("far/KORVAHST.DAT", std::string(kDefaultSettings) +
                                    "9.41,\"NEAR\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
                                    "45,\"FAR\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
  dir.Write("empty/KORVAHST.DAT", kDefaultSettings);
  const std::string port = std::to_string(FreePort());
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {{"--dir", "far"}, 1, "korvanta-scan: memory 2 is on 45.00000 MHz, outside the receiver's 0.1 to 30 MHz; leave it out of LIST"},
      {{"--dir", "far", "--memories=3"}, 2, "korvanta-scan: --memories: there is no memory 3 (the memories are 1 to 2)"},
      {{"--dir", "far", "--memories", "2-1"}, 2,
       "korvanta-scan: --memories: \"2-1\" is not a memory number (1 to 99) or a range of them (3-7)"},
      {{"--dir", "far", "--memories", "9.41"}, 2, "korvanta-scan: a memory scan takes no START STOP STEP (\"9.41\")"},
      {{"--dir", "far", "--memories=2-1"}, 2,
       "korvanta-scan: --memories: \"2-1\" is not a memory number (1 to 99) or a range of them (3-7)"},
      {{"--dir", "empty"}, 1, "korvanta-scan: empty/KORVAHST.DAT holds no memories"},
      {{"--dir", "far", "--dwell", "-1"}, 2, "korvanta-scan: --dwell takes seconds from 0 to 86400 or inf, not \"-1\""},
      {{"--dir", "far", "--passes", "0"}, 2, "korvanta-scan: --passes takes a whole number from 1 to 1000000, not \"0\""},
      {{"--dir", "far", "--open", "S10"}, 2, "korvanta-scan: --open takes dB from -100 to 100, not \"S10\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--memories", "--host", port};
    if (c.args.size() > 2 && c.args[2].rfind("--memories", 0) == 0) args = {"--host", port};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Finished run = RunInDir(Program("korvanta-scan", args), dir.path());
    EXPECT_EQ(run.status, c.status) << c.first_line;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.first_line);
  }
}

}  // namespace
}  // namespace korvanta::testing
