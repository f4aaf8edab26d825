// korvanta-scan --memories --record through the real panel's network port,
// the panel on korvanta-sim whose band follows a script, the sound card
// ALSA's file plugin: the stop on one memory is recorded with its onset,
// the memories passed are not, and the line level is never touched.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>

#include "../companions/companion_run.h"
#include "../net/network_client.h"
#include "rec_rig.h"
#include "sim_process.h"
#include "sim_wire_events.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

constexpr int kRate = 12000;
constexpr std::size_t kPeriod = kRate / 10;  // the capture's period, 100 ms

// Five memories after the two VFOs, the panel's own records (CR LF).
const std::string kSettings =
    std::string(kDefaultSettings) +
    "5.95,\"ONE\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "6.07,\"TWO\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "7.325,\"THREE\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "9.41,\"FOUR\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "11.75,\"FIVE\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

double Seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}
double EpochSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}
// "2027-01-03T21:17:35.120Z" as seconds since 1970.
double EpochOfIso(const std::string& iso) {
  std::tm parts{};
  std::istringstream in(iso);
  in >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%S");
  return static_cast<double>(timegm(&parts)) + std::stod(iso.substr(20, 3)) / 1000;
}

std::vector<std::vector<std::string>> CsvLines(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
      if (c == ',') {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The speaker ("V") and line level ("A") commands the panel sent and the
// simulator's tunings, in order, from the scan's first mute on.
std::vector<std::string> ScanWire(const std::vector<std::string>& log) {
  return FromTheFirstMute(LevelsAndTunings(log, "VA"));
}

std::size_t FirstLoud(const std::vector<std::int16_t>& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) > 1000) return i;
  }
  return s.size();
}

class ScanRecord : public ListeningPane {
 public:
  void SetUp() override {
    ListeningPane::SetUp();
    dir_.Write("KORVAHST.DAT", kSettings);
    std::filesystem::create_directory(dir_.path() / "out");
  }
  TempDir& dir() { return dir_; }
  using ListeningPane::Listening;
  std::string Scan(const std::filesystem::path& conf, const std::vector<std::string>& args) {
    std::vector<std::string> all = {"--memories", "--host", std::to_string(port_), "--dir", dir_.path().string(),
                                    "--csv", "hits.csv", "--record", "out", "--audio-device", "tone", "--rate",
                                    std::to_string(kRate), "--channels", "1"};
    all.insert(all.end(), args.begin(), args.end());
    return "ALSA_CONFIG_PATH='" + conf.string() + "' " + Program("korvanta-scan", all);
  }
};

TEST_F(ScanRecord, TheStopIsRecordedFromItsTuningWithTheOnsetInThePreRoll) {
  // Each memory looked at for 3 s: memory 3 is tuned about 6 s after the
  // start and looked at till about 9 s. Its carrier, and the card's tone
  // with it, come on 7.8 s after the start, go off at 10.8 s; the dead
  // time of 1 s ends the stop about 11.8 s in.
  constexpr double kOn = 7.8, kOff = 10.8;
  const std::filesystem::path conf =
      TestSoundCard(dir_.path(), ToneAt(static_cast<std::size_t>(kOn * kRate), static_cast<std::size_t>(kOff * kRate),
                                        40 * kRate, kRate));
  dir_.Write("band.txt", "");
  const double sim_started = Seconds(std::chrono::steady_clock::now());
  SimProcess sim(dir_.path(), {"--strength-script=" + (dir_.path() / "band.txt").string()});
  ASSERT_TRUE(sim.running());
  TmuxSession pane(Panel("", Listening()), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  const double launched_steady = Seconds(std::chrono::steady_clock::now());
  const double launched = EpochSeconds();
  char band[96];
  std::snprintf(band, sizeof band, "7325 %.3f %.3f 26000\n", launched_steady - sim_started + kOn,
                launched_steady - sim_started + kOff);
  dir_.Write("band.txt", band);
  const Finished done = RunInDir(Scan(conf, {"--gaze", "3000", "--dead", "1", "--pre-roll", "5"}), dir_.path());
  ASSERT_EQ(done.status, 0) << done.out << done.err;

  // One stop, on memory 3.
  const std::vector<std::vector<std::string>> hits = CsvLines(dir_.Read("hits.csv"));
  ASSERT_EQ(hits.size(), 2u) << dir_.Read("hits.csv");
  EXPECT_EQ(hits[1][2], "3");
  const double stop_at = EpochOfIso(hits[1][0]);
  const double resumed_at = EpochOfIso(hits[1][1]);

  // One recording, named for memory 3, and nothing for the memories passed.
  const std::vector<std::filesystem::path> files = Recordings(dir_.path() / "out");
  ASSERT_EQ(files.size(), 1u) << done.out;
  const std::string name = files[0].filename().string();
  EXPECT_NE(name.find("_7325kHz_AM_THREE.flac"), std::string::npos) << name;
  EXPECT_NE(done.out.find("  rec   " + name + "\n"), std::string::npos) << done.out;
  EXPECT_NE(done.out.find("1 recording(s) kept, "), std::string::npos) << done.out;

  // The sidecar: started by the stop on memory 3, with its station.
  const std::vector<std::vector<std::string>> sidecar = CsvLines(ReadText(files[0].string() + ".csv"));
  ASSERT_GE(sidecar.size(), 5u);
  EXPECT_EQ(sidecar[0], (std::vector<std::string>{"utc", "sample", "event", "frequency_hz", "mode", "db", "dbm",
                                                  "s_units", "detail"}));
  EXPECT_EQ(std::vector<std::string>(sidecar[1].begin() + 1, sidecar[1].end()),
            (std::vector<std::string>{"0", "start", "7325000", "AM", "", "", "", "scan stop memory 3"}));
  EXPECT_EQ(std::vector<std::string>(sidecar[2].begin() + 1, sidecar[2].end()),
            (std::vector<std::string>{"0", "station", "7325000", "AM", "", "", "", "THREE"}));
  // The stopping reading: 26000 is +34 dB, -39 dBm, S9+34.
  EXPECT_EQ(std::vector<std::string>(sidecar[3].begin() + 2, sidecar[3].end()),
            (std::vector<std::string>{"strength", "7325000", "AM", "34.0", "-39.0", "S9+34", ""}));
  const std::uint64_t stop_sample = std::stoull(sidecar[3][1]);
  EXPECT_EQ(sidecar.back()[2], "end");
  const double first_frame = EpochOfIso(sidecar[1][0]);

  const Decoded d = Decode(files[0]);
  ASSERT_TRUE(d.opened) << files[0];
  EXPECT_EQ(d.rate, kRate);
  EXPECT_EQ(d.channels, 1);
  EXPECT_EQ(std::to_string(d.samples.size()), sidecar.back()[1]);
  // From the tuning of memory 3 (more than a second before the carrier)
  // to the scan going on, within a period or so.
  EXPECT_NEAR(static_cast<double>(d.samples.size()), (resumed_at - first_frame) * kRate, 1.5 * kPeriod);
  EXPECT_GT(stop_at - first_frame, 1.0);
  EXPECT_LE(stop_at - first_frame, 5.0);  // the pre-roll's bound
  // The onset lies inside the pre-roll, before the stop, where the card
  // has it (the card's clock starts at the launch, a moment late).
  const std::size_t onset = FirstLoud(d.samples);
  EXPECT_GT(onset, 0u);
  EXPECT_LT(onset, stop_sample);
  EXPECT_NEAR(first_frame + static_cast<double>(onset) / kRate, launched + kOn, 0.3);
  // The tone from its onset on, sample for sample as the card gave it.
  const std::vector<std::int16_t> card = ToneAt(static_cast<std::size_t>(kOn * kRate),
                                                static_cast<std::size_t>(kOff * kRate), 40 * kRate, kRate);
  ASSERT_GT(d.samples.size(), onset + 100);
  const std::size_t card_onset = FirstLoud(card);
  EXPECT_EQ(std::vector<std::int16_t>(d.samples.begin() + static_cast<long>(onset),
                                      d.samples.begin() + static_cast<long>(onset) + 100),
            std::vector<std::int16_t>(card.begin() + static_cast<long>(card_onset),
                                      card.begin() + static_cast<long>(card_onset) + 100));

  // The file begins as the receiver came to memory 3 (the scan's set
  // answered; its bytes reach the receiver a moment later), not with the
  // memories before it.
  double tuned_at = 0;
  for (const std::string& line : sim.LogLines()) {
    if (line.find("event tuned 7.325000") != std::string::npos) tuned_at = std::stod(line);
  }
  ASSERT_GT(tuned_at, 0);
  EXPECT_LE(first_frame, tuned_at + 0.05);
  EXPECT_GT(first_frame, tuned_at - 0.5);

  // Quiet by the speaker alone: the line level, which the recording
  // hears, is never sent; the speaker comes back at the stop and at the end.
  const std::vector<std::string> expected = {"V 3F", "tuned 5.950000", "tuned 6.070000", "tuned 7.325000", "V 0F",
                                             "V 3F", "tuned 9.410000", "tuned 11.750000", "V 0F"};
  Eventually([&] { return ScanWire(sim.LogLines()) == expected; }, 5000);
  EXPECT_EQ(ScanWire(sim.LogLines()), expected);
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
}

// A scan stopped on memory 3 (a carrier from the start), recording, ended
// by `end` once the file holds a second and a half.
struct EndedOnAStop {
  int status = -1;
  std::string out, err;
  std::filesystem::path file;
  std::vector<std::vector<std::string>> sidecar;
  std::vector<std::string> wire;
};

EndedOnAStop EndOnAStop(ScanRecord& test, const std::function<void(TmuxSession&, Background&)>& end) {
  EndedOnAStop ended;
  TempDir& dir = test.dir();
  const std::filesystem::path conf = TestSoundCard(dir.path(), ToneAt(0, 20 * kRate, 20 * kRate, kRate));
  dir.Write("band.txt", "7325 0 inf 26000\n");
  SimProcess sim(dir.path(), {"--strength-script=" + (dir.path() / "band.txt").string()});
  EXPECT_TRUE(sim.running());
  TmuxSession pane(Panel("", test.Listening()), dir.path());
  EXPECT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  Background scan(test.Scan(conf, {"--format", "wav"}), dir.path());
  const bool recording = Eventually(
      [&] {
        const std::vector<std::filesystem::path> files = Recordings(dir.path() / "out");
        if (files.size() == 1) ended.file = files[0];
        return !ended.file.empty() && Decode(ended.file).samples.size() > kRate * 3 / 2;
      },
      15000);
  EXPECT_TRUE(recording) << ReadText(dir.path() / "run.out") << ReadText(dir.path() / "run.err");
  if (!recording) return ended;
  end(pane, scan);
  ended.status = scan.Wait(10);
  ended.out = ReadText(dir.path() / "run.out");
  ended.err = ReadText(dir.path() / "run.err");
  EXPECT_EQ(Recordings(dir.path() / "out"), std::vector<std::filesystem::path>{ended.file});
  ended.sidecar = CsvLines(ReadText(ended.file.string() + ".csv"));
  EXPECT_GE(ended.sidecar.size(), 4u);
  EXPECT_EQ(ended.sidecar.back()[2], "end");
  // The take ends where the scan ended the stop, to a period or so.
  const Decoded d = Decode(ended.file);
  EXPECT_EQ(std::to_string(d.samples.size()), ended.sidecar.back()[1]);
  const std::vector<std::vector<std::string>> hits = CsvLines(dir.Read("hits.csv"));
  EXPECT_EQ(hits.size(), 2u);
  if (hits.size() == 2) {
    EXPECT_NEAR(static_cast<double>(d.samples.size()),
                (EpochOfIso(hits[1][1]) - EpochOfIso(ended.sidecar[1][0])) * kRate, 1.5 * kPeriod);
  }
  EXPECT_NE(ended.out.find("1 recording(s) kept, "), std::string::npos) << ended.out;
  // The speaker back at the stop and left so by the end.
  const std::vector<std::string> expected = {"V 3F", "tuned 5.950000", "tuned 6.070000", "tuned 7.325000", "V 0F"};
  Eventually([&] {
    const std::vector<std::string> wire = ScanWire(sim.LogLines());
    return wire.size() >= expected.size() && std::equal(expected.begin(), expected.end(), wire.begin());
  }, 5000);
  ended.wire = ScanWire(sim.LogLines());
  EXPECT_GE(ended.wire.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ended.wire.begin()));
  for (const std::string& e : ended.wire) EXPECT_NE(e[0], 'A') << "the line level was sent";
  pane.SendKey("q");
  EXPECT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  return ended;
}

std::vector<std::string> Events(const EndedOnAStop& ended) {
  std::vector<std::string> events;
  for (const auto& line : ended.sidecar) events.push_back(line[2]);
  return events;
}

TEST_F(ScanRecord, CtrlCOnAStopClosesTheTakeWholeUnmarked) {
  const EndedOnAStop ended = EndOnAStop(*this, [](TmuxSession&, Background& scan) { scan.Kill(SIGINT); });
  EXPECT_EQ(ended.status, 130) << ended.err;
  // Ctrl+C is the operator's end: not marked.
  const std::vector<std::string> events = Events(ended);
  EXPECT_EQ(std::count(events.begin(), events.end(), "partial"), 0);
  EXPECT_EQ(ended.wire.size(), 5u);
}

TEST_F(ScanRecord, AKeyOnThePanelEndsTheScanAndMarksTheTakeCutShort) {
  const EndedOnAStop ended = EndOnAStop(*this, [](TmuxSession& pane, Background&) { pane.SendKey("Up"); });
  EXPECT_EQ(ended.status, 3) << ended.err;
  EXPECT_NE(ended.err.find("korvanta-scan: the operator took over: the receiver is on 7.33000 MHz"),
            std::string::npos)
      << ended.err;
  ASSERT_GE(ended.sidecar.size(), 2u);
  const std::vector<std::string>& partial = ended.sidecar[ended.sidecar.size() - 2];
  EXPECT_EQ(partial[2], "partial");
  EXPECT_EQ(partial.back(), "the operator tuned the receiver elsewhere");
}

TEST_F(ScanRecord, RefusedBeforeTheReceiverIsTouched) {
  struct Case {
    std::vector<std::string> args;
    const char* err_start;
  };
  const Case cases[] = {
      {{"--memories", "--pre-roll", "2"},
       "korvanta-scan: --pre-roll is for recording the stops: it needs --record DIRECTORY\n"},
      {{"--memories", "--record", "out", "--format=ogg"}, "korvanta-scan: --format is flac, wav or rf64, not \"ogg\"\n"},
      {{"--memories", "--record", "nowhere", "--audio-device", "tone"},
       "korvanta-scan: --record nowhere: No such file or directory\n"},
      {{"--memories", "--record=out", "--audio-device=none"},
       "korvanta-scan: cannot open the audio device \"none\": "},
  };
  const std::filesystem::path conf = TestSoundCard(dir_.path(), ToneAt(0, 0, kRate, kRate));
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--host", "127.0.0.1:1", "--dir", dir_.path().string()});
    const Finished done = RunInDir("ALSA_CONFIG_PATH='" + conf.string() + "' " + Program("korvanta-scan", args),
                                   dir_.path());
    EXPECT_NE(done.status, 0) << c.err_start;
    EXPECT_EQ(done.err.rfind(c.err_start, 0), 0u) << done.err;
    EXPECT_EQ(done.out, "");
    EXPECT_TRUE(Recordings(dir_.path() / "out").empty());
  }
}

}  // namespace
}  // namespace korvanta::testing
