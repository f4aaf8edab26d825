// korvanta-rec on a test sound card (ALSA's file plugin, not paced in real
// time) against a scripted rigctld-protocol server: the clock keeps the
// length, the pre-roll keeps the onset, files survive kill -9.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "../companions/companion_run.h"
#include "../companions/scripted_rig_server.h"
#include "rec_rig.h"
#include "temp_dir.h"

namespace korvanta::testing {
namespace {

constexpr int kRate = 12000;
constexpr std::size_t kPeriod = kRate / 10;  // the capture's period, 100 ms

ScriptedAnswer Text(const std::string& text) { return {ScriptedAnswer::Kind::kBytes, text + "\n", 0}; }

// A receiver on 9580 kHz AM; `strength` gives its reading from the seconds
// since the first question.
RigScript ReceiverWith(std::function<int(double)> strength) {
  auto since = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
  return HonestRigExcept(9580000, [since, strength](const std::string& line) -> std::optional<ScriptedAnswer> {
    const auto now = std::chrono::steady_clock::now();
    if (!*since) *since = now;
    if (line == "|m") return Text("get_mode:|Mode: AM|Passband: 8000|RPRT 0");
    if (line == "l STRENGTH") {
      return Text(std::to_string(strength(std::chrono::duration<double>(now - **since).count())));
    }
    return std::nullopt;
  });
}

std::string Rec(int port, const std::vector<std::string>& args) {
  std::vector<std::string> all{"--host", "127.0.0.1:" + std::to_string(port), "--audio-device", "tone", "--rate",
                               std::to_string(kRate), "--channels", "1"};
  all.insert(all.end(), args.begin(), args.end());
  return Program("korvanta-rec", all);
}

std::string WithCard(const std::filesystem::path& conf, const std::string& command) {
  return "ALSA_CONFIG_PATH='" + conf.string() + "' " + command;
}

std::size_t FirstLoud(const std::vector<std::int16_t>& s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) > 1000) return i;
  }
  return s.size();
}

TEST(RecordCapture, TheClockKeepsTheLengthAndTheSamplesPassUnchanged) {
  for (const char* format : {"flac", "wav", "rf64"}) {
    TempDir dir;
    const std::vector<std::int16_t> card = ToneAt(0, 3 * kRate, 3 * kRate, kRate);
    const std::filesystem::path conf = TestSoundCard(dir.path(), card);
    ScriptedRigServer rig(ReceiverWith([](double) { return -20; }));
    std::filesystem::create_directory(dir.path() / "out");
    const Finished done = RunInDir(WithCard(conf, Rec(rig.port(), {"--format", format, "--duration", "2", "out"})),
                                   dir.path());
    ASSERT_EQ(done.status, 0) << format << ": " << done.err;
    const std::vector<std::filesystem::path> files = Recordings(dir.path() / "out");
    ASSERT_EQ(files.size(), 1u) << format;
    EXPECT_EQ(files[0].filename().string().find("_9580kHz_AM.") != std::string::npos, true) << files[0];
    const Decoded d = Decode(files[0]);
    ASSERT_TRUE(d.opened) << files[0];
    EXPECT_EQ(d.rate, kRate);
    EXPECT_EQ(d.channels, 1);
    // The device hands over its frames at once; the file holds two seconds.
    EXPECT_NEAR(static_cast<double>(d.samples.size()), 2.0 * kRate, kPeriod) << format;
    // The file plugin loops its input: the recording is the card's samples.
    ASSERT_GE(d.samples.size(), 1000u);
    EXPECT_EQ(std::vector<std::int16_t>(d.samples.begin(), d.samples.begin() + 1000),
              std::vector<std::int16_t>(card.begin(), card.begin() + 1000))
        << format;
    const std::string sidecar = ReadText(files[0].string() + ".csv");
    EXPECT_EQ(sidecar.rfind("utc,sample,event,frequency_hz,mode,db,dbm,s_units,detail\r\n", 0), 0u);
    EXPECT_NE(sidecar.find(",0,start,9580000,AM,,,,manual\r\n"), std::string::npos) << sidecar;
    EXPECT_NE(sidecar.find(",strength,9580000,AM,-20.0,-93.0,S5,\r\n"), std::string::npos) << sidecar;
    EXPECT_NE(sidecar.find("," + std::to_string(d.samples.size()) + ",end,"), std::string::npos) << sidecar;
  }
}

TEST(RecordCapture, TheRfTriggerKeepsTheOnsetInThePreRoll) {
  TempDir dir;
  // The tone and the carrier start together, 3 s in, and stop at 5 s.
  const std::vector<std::int16_t> card = ToneAt(3 * kRate, 5 * kRate, 20 * kRate, kRate);
  const std::filesystem::path conf = TestSoundCard(dir.path(), card);
  ScriptedRigServer rig(ReceiverWith([](double t) { return t >= 3 && t < 5 ? -3 : -40; }));
  std::filesystem::create_directory(dir.path() / "out");
  const Finished done = RunInDir(
      WithCard(conf, Rec(rig.port(), {"--trigger", "rf", "--open", "S8", "--confirm", "2", "--poll", "200", "--hang",
                                      "0.5", "--pre-roll", "2", "--duration", "7", "out"})),
      dir.path());
  ASSERT_EQ(done.status, 0) << done.err;
  const std::vector<std::filesystem::path> files = Recordings(dir.path() / "out");
  ASSERT_EQ(files.size(), 1u) << done.out;
  const Decoded d = Decode(files[0]);
  ASSERT_TRUE(d.opened);
  const std::size_t onset = FirstLoud(d.samples);
  // The file begins before the onset, and the onset lies in the pre-roll.
  EXPECT_GT(onset, 0u);
  EXPECT_LE(onset, 2u * kRate);
  // From the onset on, the card's tone sample for sample.
  ASSERT_GT(d.samples.size(), onset + 100);
  EXPECT_EQ(std::vector<std::int16_t>(d.samples.begin() + static_cast<long>(onset), d.samples.begin() + static_cast<long>(onset) + 100),
            std::vector<std::int16_t>(card.begin() + 3 * kRate + 1, card.begin() + 3 * kRate + 101));
  const std::string sidecar = ReadText(files[0].string() + ".csv");
  EXPECT_NE(sidecar.find(",0,start,9580000,AM,,,,trigger rf\r\n"), std::string::npos) << sidecar;
  EXPECT_NE(done.out.find("1 take(s) kept"), std::string::npos) << done.out;
}

// SSB and CW barely move the strength: the af trigger starts on the audio.
TEST(RecordCapture, TheAfTriggerStartsOnTheAudioWithItsOnsetInThePreRoll) {
  TempDir dir;
  const std::vector<std::int16_t> card = ToneAt(3 * kRate, 4 * kRate, 20 * kRate, kRate);
  const std::filesystem::path conf = TestSoundCard(dir.path(), card);
  ScriptedRigServer rig(ReceiverWith([](double) { return -40; }));
  std::filesystem::create_directory(dir.path() / "out");
  const Finished done = RunInDir(
      WithCard(conf, Rec(rig.port(), {"--trigger", "af", "--open", "-30", "--confirm", "3", "--hang", "0.5",
                                      "--pre-roll", "2", "--duration", "6", "out"})),
      dir.path());
  ASSERT_EQ(done.status, 0) << done.err;
  const std::vector<std::filesystem::path> files = Recordings(dir.path() / "out");
  ASSERT_EQ(files.size(), 1u) << done.out;
  const Decoded d = Decode(files[0]);
  const std::size_t onset = FirstLoud(d.samples);
  EXPECT_GT(onset, 0u);
  EXPECT_LE(onset, 2u * kRate);
  EXPECT_NE(ReadText(files[0].string() + ".csv").find(",0,start,9580000,AM,,,,trigger af\r\n"), std::string::npos);
}

// Readings counted toward --confirm belong to one frequency. The server
// answers by the question's number: strong for the first four strength
// reads, weak after; in the first case the receiver has moved to 9580 kHz by
// the sixth "f" (the third poll's first). Two strong readings of 6070 kHz
// and one of 9580 kHz are not three of anything.
TEST(RecordCapture, AReadingOfThePreviousFrequencyNeverCountsTowardATrigger) {
  struct Case {
    const char* what;
    int moved_at_f;  // 0: never
    std::size_t takes;
  };
  const Case cases[] = {{"retuned after two readings", 6, 0}, {"never retuned", 0, 1}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::filesystem::path conf = TestSoundCard(dir.path(), ToneAt(0, 0, kRate, kRate));
    auto fs = std::make_shared<int>(0);
    auto reads = std::make_shared<int>(0);
    const int moved_at = c.moved_at_f;
    ScriptedRigServer rig(HonestRigExcept(6070000, [=](const std::string& line) -> std::optional<ScriptedAnswer> {
      if (line == "f") return Text(moved_at > 0 && ++*fs >= moved_at ? "9580000" : "6070000");
      if (line == "|m") return Text("get_mode:|Mode: AM|Passband: 8000|RPRT 0");
      if (line == "l STRENGTH") return Text(++*reads <= 4 ? "-3" : "-40");
      return std::nullopt;
    }));
    std::filesystem::create_directory(dir.path() / "out");
    const Finished done = RunInDir(
        WithCard(conf, Rec(rig.port(), {"--trigger", "rf", "--open", "-10", "--confirm", "3", "--poll", "100",
                                        "--min-length", "0", "--duration", "2", "out"})),
        dir.path());
    ASSERT_EQ(done.status, 0) << c.what << ": " << done.err;
    EXPECT_EQ(Recordings(dir.path() / "out").size(), c.takes) << c.what << "\n" << done.out;
  }
}

TEST(RecordCapture, AFileStaysReadableAfterKillDashNine) {
  for (const char* format : {"wav", "flac"}) {
    TempDir dir;
    const std::vector<std::int16_t> card = ToneAt(0, 10 * kRate, 10 * kRate, kRate);
    const std::filesystem::path conf = TestSoundCard(dir.path(), card);
    ScriptedRigServer rig(ReceiverWith([](double) { return -20; }));
    std::filesystem::create_directory(dir.path() / "out");
    Background rec(WithCard(conf, Rec(rig.port(), {"--format", format, "out"})), dir.path());
    // Killed once a second of audio reads back from the file as it grows.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::filesystem::path> files;
    std::size_t before = 0;
    while (std::chrono::steady_clock::now() < deadline && before < static_cast<std::size_t>(kRate)) {
      files = Recordings(dir.path() / "out");
      if (files.size() == 1) before = Decode(files[0]).samples.size();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(files.size(), 1u) << format;
    ASSERT_GE(before, static_cast<std::size_t>(kRate)) << format;
    rec.Kill(SIGKILL);
    EXPECT_EQ(rec.Wait(10), 128 + SIGKILL);
    const Decoded d = Decode(files[0]);
    ASSERT_TRUE(d.opened) << format;
    // Nothing that could be read before the kill is lost by it.
    EXPECT_GE(d.samples.size(), before) << format;
    EXPECT_EQ(std::vector<std::int16_t>(d.samples.begin(), d.samples.begin() + 1000),
              std::vector<std::int16_t>(card.begin(), card.begin() + 1000))
        << format;
  }
}

// The length in a FLAC file's STREAMINFO, read from its bytes: "fLaC", the
// block's 4-byte header, then 36 bits from bit 108 of the block; -1 when the
// file does not start so.
std::int64_t FlacHeaderLength(const std::filesystem::path& file) {
  const std::string b = ReadText(file);
  if (b.size() < 26 || b.compare(0, 4, "fLaC") != 0 || (b[4] & 0x7F) != 0) return -1;
  const auto at = [&b](std::size_t i) { return static_cast<std::int64_t>(static_cast<unsigned char>(b[i])); };
  return (at(21) & 0x0F) << 32 | at(22) << 24 | at(23) << 16 | at(24) << 8 | at(25);
}

// The sample offset of the sidecar's last strength line: the frames the
// recorder had handed to the file by then.
std::int64_t LastCountedFrame(const std::string& sidecar) {
  std::int64_t last = -1;
  std::size_t at = 0;
  while ((at = sidecar.find(",strength,", at)) != std::string::npos) {
    const std::size_t comma = sidecar.rfind(',', at - 1);
    last = std::stoll(sidecar.substr(comma + 1, at - comma - 1));
    at += 1;
  }
  return last;
}

// A FLAC killed mid-take: its header's length is what a decoder reads, the
// audio to it is the card's, and nothing the recorder had handed over more
// than a second before its last count is missing.
TEST(RecordCapture, AFlacKilledMidTakeHoldsAllButItsLastSecondAndItsHeaderSaysHowMuch) {
  TempDir dir;
  const std::vector<std::int16_t> card = ToneAt(0, 10 * kRate, 10 * kRate, kRate);
  const std::filesystem::path conf = TestSoundCard(dir.path(), card);
  ScriptedRigServer rig(ReceiverWith([](double) { return -20; }));
  std::filesystem::create_directory(dir.path() / "out");
  Background rec(WithCard(conf, Rec(rig.port(), {"--format", "flac", "--poll", "200", "out"})), dir.path());
  // Killed once the recorder has counted 2.5 s handed to the file.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  std::vector<std::filesystem::path> files;
  std::int64_t counted = -1;
  while (std::chrono::steady_clock::now() < deadline && counted < 5 * kRate / 2) {
    files = Recordings(dir.path() / "out");
    if (files.size() == 1) counted = LastCountedFrame(ReadText(files[0].string() + ".csv"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(files.size(), 1u);
  ASSERT_GE(counted, 5 * kRate / 2);
  rec.Kill(SIGKILL);
  EXPECT_EQ(rec.Wait(10), 128 + SIGKILL);
  const std::int64_t last_count = LastCountedFrame(ReadText(files[0].string() + ".csv"));
  const Decoded d = Decode(files[0]);
  ASSERT_TRUE(d.opened);
  const auto frames = static_cast<std::int64_t>(d.samples.size());
  EXPECT_EQ(FlacHeaderLength(files[0]), frames);
  EXPECT_GE(frames, last_count - kRate);
  for (std::size_t i = 0; i < d.samples.size(); ++i) {
    if (d.samples[i] != card[i % card.size()]) {
      ADD_FAILURE() << "sample " << i << " is " << d.samples[i] << ", the card's " << card[i % card.size()];
      break;
    }
  }
}

// A server that stops making sense mid-take: the take is closed whole up to
// there and marked, the summary told, and the status says it ended early.
TEST(RecordCapture, AServerThatFailsMidTakeLeavesAClosedMarkedFile) {
  TempDir dir;
  const std::filesystem::path conf = TestSoundCard(dir.path(), ToneAt(0, kRate, kRate, kRate));
  auto reads = std::make_shared<int>(0);
  ScriptedRigServer rig(HonestRigExcept(9580000, [reads](const std::string& line) -> std::optional<ScriptedAnswer> {
    if (line == "|m") return Text("get_mode:|Mode: AM|Passband: 8000|RPRT 0");
    if (line == "l STRENGTH" && ++*reads > 4) return Text("\x1b[2Jgarbage");
    return std::nullopt;
  }));
  std::filesystem::create_directory(dir.path() / "out");
  // Kept whatever its length: on a loaded machine the fifth reading may come
  // before the take is a second long, and --min-length would drop it.
  const Finished done = RunInDir(
      WithCard(conf, Rec(rig.port(), {"--poll", "200", "--duration", "20", "--min-length", "0", "out"})),
      dir.path());
  EXPECT_EQ(done.status, 1) << done.err;
  EXPECT_NE(done.err.find("korvanta-rec: ended early: unexpected answer to l STRENGTH"), std::string::npos) << done.err;
  EXPECT_EQ(done.err.find('\x1b'), std::string::npos) << done.err;
  EXPECT_NE(done.out.find("1 take(s) kept"), std::string::npos) << done.out;
  const std::vector<std::filesystem::path> files = Recordings(dir.path() / "out");
  ASSERT_EQ(files.size(), 1u);
  const std::string sidecar = ReadText(files[0].string() + ".csv");
  EXPECT_NE(sidecar.find(",partial,,,,,,\"ended early: unexpected answer to l STRENGTH"), std::string::npos) << sidecar;
  EXPECT_NE(sidecar.find(",end,"), std::string::npos) << sidecar;
  const Decoded d = Decode(files[0]);
  ASSERT_TRUE(d.opened);
  EXPECT_GT(d.samples.size(), 0u);
}

TEST(RecordCapture, NoSuchCardIsOneLineNamingTheOption) {
  TempDir dir;
  const std::filesystem::path conf = TestSoundCard(dir.path(), ToneAt(0, 0, kRate, kRate));
  std::filesystem::create_directory(dir.path() / "out");
  const Finished done = RunInDir(WithCard(conf, Program("korvanta-rec", {"--audio-device", "nosuch", "--host",
                                                                         "127.0.0.1:1", "out"})),
                                 dir.path());
  EXPECT_EQ(done.status, 1);
  EXPECT_EQ(done.err.rfind("korvanta-rec: cannot open the audio device \"nosuch\": ", 0), 0u) << done.err;
  EXPECT_NE(done.err.find("--audio-device NAME"), std::string::npos) << done.err;
  EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
}

}  // namespace
}  // namespace korvanta::testing
