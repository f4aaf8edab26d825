// korvanta-rec's timers under faketime (one process, its clock started at a
// chosen UTC moment) with TZ in a zone that changes to summer time that
// night: events keep UTC, the tuning reaches the receiver 20 s before the
// start, late and missed airings are told.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "../companions/companion_run.h"
#include "../companions/scripted_rig_server.h"
#include "../net/network_client.h"
#include "rec_rig.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace korvanta::testing {
namespace {

constexpr int kRate = 12000;
constexpr std::size_t kPeriod = kRate / 10;
// Europe/Berlin goes from CET to CEST at 2027-03-28 01:00 UTC.
constexpr const char* kZone = "TZ=Europe/Berlin";

// faketime reads its start in the local zone; in seconds since the epoch
// it means one UTC moment whatever TZ says.
std::string Faked(long long unix_seconds, const std::string& command) {
  // A sanitized build's runtime wants to be loaded first; faketime's
  // preload comes before it, which works once the check is off.
  return std::string(kZone) + " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"" +
         " FAKETIME_FMT=%s faketime -f '@" + std::to_string(unix_seconds) + "' " + command;
}
constexpr long long k0030 = 1806193800;    // 2027-03-28T00:30:00Z
constexpr long long k005935 = 1806195575;  // 2027-03-28T00:59:35Z
constexpr long long k010003 = 1806195603;  // 2027-03-28T01:00:03Z

std::string Rec(const std::vector<std::string>& args) { return Program("korvanta-rec", args); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "2027-03-28T00:59:40.123Z ..." as ms after `second` ("2027-03-28T00:59:40").
std::optional<double> MsAfter(const std::string& line, const std::string& second) {
  if (line.rfind(second, 0) != 0 || line.size() < 24 || line[19] != '.') return std::nullopt;
  return std::stod(line.substr(20, 3));
}

const std::string* Find(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines) {
    if (l.find(part) != std::string::npos) return &l;
  }
  return nullptr;
}

constexpr const char* kTwoVfos =
    "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

bool HaveFaketime() { return std::system("command -v faketime >/dev/null 2>&1") == 0; }

ScriptedAnswer Text(const std::string& text) { return {ScriptedAnswer::Kind::kBytes, text + "\n", 0}; }

TEST(RecordTimers, RefusedAtLoadWithEveryReasonNamed) {
  ASSERT_TRUE(HaveFaketime());
  struct Case {
    const char* file;
    const char* err;
  };
  const Case cases[] = {
      {"A;;1600-1630;6070kHz;record\nB;;1620-1640;9580kHz;record\n",
       "korvanta-rec: timers.txt: \"A\" (line 1) overlaps \"B\" (line 2) on 2027-03-28 from 16:20 UTC; one "
       "receiver cannot do both\n"},
      {"# news\nNews;Mo-Fr;1600-1630;4930kHz AM;record;lead=5\nDX;Xy;1700-1800;6070kHz;record\n",
       "korvanta-rec: timers.txt:2: pre=15 begins before the tuning (lead=5)\n"
       "korvanta-rec: timers.txt:3: days \"Xy\" are not days a timer can keep (Mo-Fr, 1245, 2027-01-05)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("timers.txt", c.file);
    const Finished done =
        RunInDir(Faked(k0030, Rec({"--timers", "timers.txt", "--host", "127.0.0.1:1", "out"})),
                 dir.path());
    EXPECT_EQ(done.status, 2) << c.file;
    EXPECT_EQ(done.err, c.err);
  }
}

TEST(RecordTimers, TheListShowsUtcAndTheLocalTimeAcrossTheChange) {
  ASSERT_TRUE(HaveFaketime());
  TempDir dir;
  dir.Write("timers.txt", "Before;;0045+10m;6070kHz;record\nAfter;;0130+10m;9580kHz AM 8000;listen\n");
  const Finished done = RunInDir(Faked(k0030, Rec({"--timers", "timers.txt", "--list"})), dir.path());
  ASSERT_EQ(done.status, 0) << done.err;
  const std::vector<std::string> lines = Lines(done.out);
  ASSERT_EQ(lines.size(), 3u) << done.out;
  // Both a quarter of an hour past the hour in UTC; an hour apart locally
  // and two across the change.
  EXPECT_EQ(lines[1], "Before                   2027-03-28T00:45Z      Sun 2027-03-28 01:45 CET     6070 kHz");
  EXPECT_EQ(lines[2],
            "After                    2027-03-28T01:30Z      Sun 2027-03-28 03:30 CEST    9580 kHz AM 8000 (listen)");
}

// Every event is listed with its next start, however far ahead it is: a
// weekly one five days on, a dated one three weeks on and one two years on,
// by start.
TEST(RecordTimers, TheListShowsEveryEventsNextStartHoweverFarAhead) {
  ASSERT_TRUE(HaveFaketime());
  TempDir dir;
  dir.Write("timers.txt",
            "Later;2029-03-30;2200-2300;5000kHz;record\n"
            "Dated;2027-04-20;0800-0900;6070kHz;listen\n"
            "Weekly;Fr;1200-1300;7300kHz;record\n"
            "Daily;;0045+10m;9580kHz;record\n");
  const Finished done = RunInDir(Faked(k0030, Rec({"--timers", "timers.txt", "--list"})), dir.path());
  ASSERT_EQ(done.status, 0) << done.err;
  const std::vector<std::string> expected = {
      "event                    next start UTC         local                        tune",
      "Daily                    2027-03-28T00:45Z      Sun 2027-03-28 01:45 CET     9580 kHz",
      "Weekly                   2027-04-02T12:00Z      Fri 2027-04-02 14:00 CEST    7300 kHz",
      "Dated                    2027-04-20T08:00Z      Tue 2027-04-20 10:00 CEST    6070 kHz (listen)",
      "Later                    2029-03-30T22:00Z      Sat 2029-03-31 00:00 CEST    5000 kHz",
  };
  EXPECT_EQ(Lines(done.out), expected) << done.out;
}

TEST(RecordTimers, AStartAfterTheStartIsLateAndAPassedOneMissed) {
  ASSERT_TRUE(HaveFaketime());
  TempDir dir;
  const std::filesystem::path conf = TestSoundCard(dir.path(), ToneAt(0, kRate, 2 * kRate, kRate));
  ScriptedRigServer rig(HonestRigExcept(6070000, [](const std::string& line) -> std::optional<ScriptedAnswer> {
    if (line == "|m") return Text("get_mode:|Mode: AM|Passband: 8000|RPRT 0");
    if (line.rfind("M ", 0) == 0) return Text("RPRT 0");
    return std::nullopt;
  }));
  // Memory 1 of the panel's settings file: 9.58 MHz AM on the 8000 Hz filter.
  std::filesystem::create_directory(dir.path() / "settings");
  dir.Write("settings/KORVAHST.DAT", std::string(kTwoVfos) +
                                         "9.58,\"RADIO AUSTRALIA\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
  dir.Write("timers.txt",
            "Once;2027-03-27;1200-1300;6070kHz;record\n"
            "Change;;0100+10s;memory 1;record;pre=5 post=2\n");
  std::filesystem::create_directory(dir.path() / "out");
  const Finished done = RunInDir(
      "ALSA_CONFIG_PATH='" + conf.string() + "' " +
          Faked(k010003, Rec({"--timers", "timers.txt", "--host", "127.0.0.1:" + std::to_string(rig.port()),
                                            "--audio-device", "tone", "--rate", std::to_string(kRate), "--channels",
                                            "1", "-d", "settings", "--duration", "11", "out"})),
      dir.path());
  ASSERT_EQ(done.status, 0) << done.err;
  const std::vector<std::string> log = Lines(ReadText(dir.path() / "out" / "korvanta-rec.log"));
  EXPECT_TRUE(Find(log, " missed \"Once\" 2027-03-27T12:00:00.000Z to 2027-03-27T13:00:00.000Z")) << done.err;
  EXPECT_TRUE(Find(log, " tune \"Change\" 9580000 Hz AM late")) << ReadText(dir.path() / "out" / "korvanta-rec.log");
  EXPECT_TRUE(Find(log, " late \"Change\": recording from 2027-03-28T01:00:0"));
  EXPECT_NE(done.err.find("korvanta-rec: missed \"Once\""), std::string::npos) << done.err;
  // A server without the panel's MUTE: said once, and the recording goes on.
  EXPECT_TRUE(Find(log, " the server cannot mute the speaker alone (RPRT -11); it stays on"));
  // The receiver was tuned as the event asks.
  const std::vector<std::string> asked = rig.Received();
  EXPECT_NE(std::find(asked.begin(), asked.end(), "F 9580000"), asked.end());
  EXPECT_NE(std::find(asked.begin(), asked.end(), "M AM 8000"), asked.end());
  const std::vector<std::filesystem::path> files = Recordings(dir.path() / "out");
  ASSERT_EQ(files.size(), 1u);
  // Named from the memory on the frequency, the schedule being absent.
  EXPECT_EQ(files[0].filename().string(), "20270328T010003Z_9580kHz_AM_RADIO-AUSTRALIA.flac");
  const std::string sidecar = ReadText(files[0].string() + ".csv");
  EXPECT_NE(sidecar.find(",late,,,,,,started after 2027-03-28T01:00:00.000Z\r\n"), std::string::npos) << sidecar;
  EXPECT_NE(sidecar.find(",start,9580000,AM,,,,timer Change\r\n"), std::string::npos) << sidecar;
  // From the late start to the end of the post-roll: 01:00:03 to 01:00:12.
  EXPECT_NEAR(static_cast<double>(Decode(files[0]).samples.size()), 9.0 * kRate, kPeriod);
}

class RecordTimersThroughThePanel : public ListeningPane {};

TEST_F(RecordTimersThroughThePanel, TunedTwentySecondsBeforeAndRecordedFromFifteen) {
  ASSERT_TRUE(HaveFaketime());
  SimProcess sim(dir_.path());
  ASSERT_TRUE(sim.running());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  ASSERT_TRUE(pane.WaitForText("=")) << Dump(pane);
  const std::filesystem::path conf = TestSoundCard(dir_.path(), ToneAt(0, kRate, 2 * kRate, kRate));
  dir_.Write("timers.txt", "Change;;0100+5s;9580kHz AM;record;pre=15 post=3\n");
  std::filesystem::create_directory(dir_.path() / "out");
  const double launched = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // The clock starts 25 s before the event: the tuning is due 5 s in, the
  // recording 10 s in, its end at 33 s.
  const Finished done = RunInDir(
      "ALSA_CONFIG_PATH='" + conf.string() + "' " +
          Faked(k005935, Rec({"--timers", "timers.txt", "--host", "127.0.0.1:" + std::to_string(port_),
                                            "--audio-device", "tone", "--rate", std::to_string(kRate), "--channels",
                                            "1", "--duration", "34", "out"})),
      dir_.path());
  ASSERT_EQ(done.status, 0) << done.err;
  const std::vector<std::string> log = Lines(ReadText(dir_.path() / "out" / "korvanta-rec.log"));
  // Tuned at T-20 s by its own clock, within one period.
  const std::string* tune = Find(log, " tune \"Change\" 9580000 Hz AM");
  ASSERT_TRUE(tune) << ReadText(dir_.path() / "out" / "korvanta-rec.log");
  const std::optional<double> tune_ms = MsAfter(*tune, "2027-03-28T00:59:40");
  ASSERT_TRUE(tune_ms) << *tune;
  EXPECT_LT(*tune_ms, 100.0 + 50) << *tune;
  // The tuning command's bytes reached the receiver then: the simulator
  // logged the new frequency about 5 s after the start, by the real clock.
  double tuned_at = 0;
  for (const std::string& line : sim.LogLines()) {
    if (line.find("event tuned 9.580000 MHz") != std::string::npos) tuned_at = std::stod(line);
  }
  ASSERT_GT(tuned_at, 0) << sim.BytesIn();
  EXPECT_NEAR(tuned_at - launched, 5.0, 1.0);
  // Recorded from T-15 s to T+5+3 s: 23 s of frames, starting on time.
  const std::vector<std::filesystem::path> files = Recordings(dir_.path() / "out");
  ASSERT_EQ(files.size(), 1u) << done.out;
  EXPECT_EQ(files[0].filename().string(), "20270328T005945Z_9580kHz_AM.flac");
  EXPECT_NEAR(static_cast<double>(Decode(files[0]).samples.size()), 23.0 * kRate, kPeriod);
  const std::vector<std::string> sidecar = Lines(ReadText(files[0].string() + ".csv"));
  ASSERT_GE(sidecar.size(), 2u);
  const std::optional<double> start_ms = MsAfter(sidecar[1], "2027-03-28T00:59:45");
  ASSERT_TRUE(start_ms) << sidecar[1];
  // Its first frame is the one captured at 00:59:45, to the millisecond,
  // though the block that saw the moment ended up to 100 ms later.
  EXPECT_LT(*start_ms, 2.0) << sidecar[1];
  EXPECT_TRUE(Find(log, " done \"Change\""));
  // While it ran the speaker was silent (volume 0) and the line level left
  // alone; at its end the volume came back (the settings' 48).
  const std::string in = sim.BytesIn();
  const std::size_t mute = in.find("56 7F 3F 0D 0D");
  ASSERT_NE(mute, std::string::npos) << in;
  const std::size_t back = in.find("56 7F 0F 0D 0D", mute);
  ASSERT_NE(back, std::string::npos) << in;
  EXPECT_EQ(in.substr(mute, back - mute).find("41 "), std::string::npos) << in;
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
}

}  // namespace
}  // namespace korvanta::testing
