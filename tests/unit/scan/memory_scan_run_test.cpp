// The memory scan against a scripted server and a fake clock: what it sends
// (volume, tunings, looks), where it stops, how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "scan/memory_scan_run.h"

namespace korvanta::scan {
namespace {

class Clock : public ScanClock {
 public:
  std::int64_t UtcMs() const override { return 1'000'000 + now; }
  std::int64_t MonotonicMs() const override { return now; }
  bool Wait(std::int64_t ms) override {
    now += ms;
    return true;
  }
  bool StopAsked() const override { return false; }
  std::int64_t now = 0;
};

// Keys typed at given moments; a wait passes the time on the clock.
class Keys : public ScanKeys {
 public:
  explicit Keys(Clock& clock) : clock_(clock) {}
  std::optional<char> KeyWithin(std::int64_t ms) override {
    if (!typed.empty() && typed.front().first <= clock_.now + ms) {
      clock_.now = std::max(clock_.now, typed.front().first);
      const char key = typed.front().second;
      typed.pop_front();
      return key;
    }
    clock_.now += ms;
    return std::nullopt;
  }
  std::deque<std::pair<std::int64_t, char>> typed;

 private:
  Clock& clock_;
};

// A receiver: strength by frequency and time; each answer takes 10 ms.
class Server : public LineChannel {
 public:
  explicit Server(Clock& clock) : clock_(clock) {}
  std::string Ask(const std::string& line) override {
    clock_.now += 10;
    asked.push_back(line);
    if (before_answer) before_answer(*this);
    if (line == "f") return std::to_string(hz);
    if (line.rfind("F ", 0) == 0) {
      hz = std::stoll(line.substr(2));
      return "RPRT 0";
    }
    if (line == "l AF") return af;
    if (line.rfind("L AF ", 0) == 0) return "RPRT 0";
    if (line == "l STRENGTH") return std::to_string(level(hz, clock_.now));
    if (line.rfind("U MUTE ", 0) == 0) return mute_answer;
    return "RPRT -11";
  }
  std::string mute_answer = "RPRT 0";
  std::int64_t hz = 1'390'000;
  std::string af = "0.761905";
  std::function<double(std::int64_t, std::int64_t)> level = [](std::int64_t, std::int64_t) { return -40.0; };
  std::function<void(Server&)> before_answer;
  std::vector<std::string> asked;

 private:
  Clock& clock_;
};

struct Fixture {
  Clock clock;
  Keys keys{clock};
  Server server{clock};
  RigctldClient rig{server};
  MemoryScanPlan plan;
  Fixture() {
    plan.channels = {{1, "ONE", 5'950'000}, {2, "TWO", 6'070'000}, {3, "THREE", 7'325'000}};
    plan.times.open_db = -12;
    plan.times.dead_ms = 1000;
  }
  MemoryScanResult Run() { return RunMemoryScan(rig, clock, keys, plan, {}); }
};

TEST(MemoryScanRun, QuietWhileMovingEveryLookAfterASetAndTheVolumeBack) {
  Fixture f;
  // A carrier on memory 2 until 2 s.
  f.server.level = [](std::int64_t hz, std::int64_t t) { return hz == 6'070'000 && t < 2000 ? 10.0 : -40.0; };
  const MemoryScanResult result = f.Run();
  EXPECT_EQ(result.end, MemoryScanEnd::kDone);
  ASSERT_GE(f.server.asked.size(), 20u);
  // The start, memory 1, and the two looks that stop on memory 2.
  EXPECT_EQ(std::vector<std::string>(f.server.asked.begin(), f.server.asked.begin() + 15),
            (std::vector<std::string>{
                "f", "l AF", "L AF 0.000000", "l STRENGTH",       // quiet, and out before any tuning
                "F 5950000", "l STRENGTH", "f",                   // one look: nothing, gaze over
                "F 6070000", "l STRENGTH", "f",                   // a look at the carrier,
                "F 6070000", "l STRENGTH", "f",                   // another after a set of its own: a stop
                "L AF 0.761905", "l STRENGTH",                    // audible, listening
            }));
  // After the stop: quiet again before memory 3 is tuned; at the end the
  // volume back and the receiver left on memory 3.
  const std::vector<std::string> tail(f.server.asked.end() - 6, f.server.asked.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"L AF 0.000000", "l STRENGTH", "F 7325000", "l STRENGTH", "f",
                                            "L AF 0.761905"}));
  ASSERT_EQ(result.hits.size(), 1u);
  EXPECT_EQ(result.hits[0].channel.number, 2);
  EXPECT_EQ(result.hits[0].reason, ResumeReason::kDead);
  EXPECT_EQ(result.channels_tuned, 3);
  EXPECT_TRUE(result.volume_restored);
  EXPECT_FALSE(result.returned);
  EXPECT_EQ(f.server.hz, 7'325'000);
}

TEST(MemoryScanRun, EndsAndWhatStaysWhere) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> set_up;
    MemoryScanEnd end;
    std::int64_t left_on_hz;
    int hits;
  };
  auto carrier_on_2 = [](Fixture& f) {
    f.server.level = [](std::int64_t hz, std::int64_t) { return hz == 6'070'000 ? 10.0 : -40.0; };
  };
  const std::vector<Case> cases = {
      {"on-end return goes back where it was found",
       [](Fixture& f) { f.plan.on_end = OnEnd::kReturn; }, MemoryScanEnd::kDone, 1'390'000, 0},
      {"q on a stop leaves it there, also with on-end return",
       [&](Fixture& f) {
         carrier_on_2(f);
         f.plan.on_end = OnEnd::kReturn;
         f.keys.typed = {{5000, 'q'}};
       },
       MemoryScanEnd::kQuit, 6'070'000, 1},
      {"Enter on a stop goes on; the lockout passes over it the next time",
       [&](Fixture& f) {
         carrier_on_2(f);
         f.plan.passes = 2;
         f.plan.lockout = true;
         f.keys.typed = {{5000, '\r'}};
       },
       MemoryScanEnd::kDone, 7'325'000, 1},
      {"a retune on the panel ends it there",
       [&](Fixture& f) {
         carrier_on_2(f);
         f.server.before_answer = [&f](Server& s) {
           if (f.clock.now > 3000 && s.hz == 6'070'000) s.hz = 6'075'000;
         };
         f.plan.on_end = OnEnd::kReturn;
       },
       MemoryScanEnd::kTakenOver, 6'075'000, 1},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.set_up(f);
    const MemoryScanResult result = f.Run();
    EXPECT_EQ(result.end, c.end) << c.name << ": " << result.message;
    EXPECT_EQ(f.server.hz, c.left_on_hz) << c.name;
    EXPECT_EQ(static_cast<int>(result.hits.size()), c.hits) << c.name;
    EXPECT_TRUE(result.volume_restored) << c.name;
    // Audible at the end: the last volume sent is the one found.
    std::string last_volume;
    for (const std::string& line : f.server.asked) {
      if (line.rfind("L AF", 0) == 0) last_volume = line;
    }
    EXPECT_EQ(last_volume, "L AF 0.761905") << c.name;
  }
}

TEST(MemoryScanRun, AVolumeThatReadsZeroIsLeftAlone) {
  Fixture f;
  f.server.af = "0.000000";  // Hamlib's driver for the receiver answers so
  const MemoryScanResult result = f.Run();
  EXPECT_EQ(result.end, MemoryScanEnd::kDone);
  EXPECT_TRUE(result.volume_unknown);
  for (const std::string& line : f.server.asked) EXPECT_NE(line.rfind("L AF", 0), 0u) << line;
}

// For a recording: quiet by the speaker's mute (the line level kept),
// and each stop told with its tuning's moment and every reading heard.
TEST(MemoryScanRun, QuietByTheMuteAndAStopToldToARecording) {
  Fixture f;
  f.plan.quiet_by_mute = true;
  f.server.level = [](std::int64_t hz, std::int64_t t) { return hz == 6'070'000 && t < 2000 ? 10.0 : -40.0; };
  std::vector<std::string> told;
  ScanEvents events;
  events.stopped = [&](const Hit& hit) { told.push_back("stopped, tuned " + std::to_string(hit.tuned_utc_ms)); };
  events.heard = [&](const Hit&, double db) {
    if (told.back().rfind("heard", 0) != 0) told.push_back("heard " + std::to_string(static_cast<int>(db)));
  };
  events.resumed = [&](const Hit& hit) { told.push_back("resumed " + std::to_string(static_cast<int>(hit.ended_by))); };
  const MemoryScanResult result = RunMemoryScan(f.rig, f.clock, f.keys, f.plan, events);
  EXPECT_EQ(result.end, MemoryScanEnd::kDone);
  EXPECT_EQ(result.mute_refused, 0);
  EXPECT_TRUE(result.volume_restored);
  EXPECT_EQ(std::vector<std::string>(f.server.asked.begin(), f.server.asked.begin() + 14),
            (std::vector<std::string>{
                "f", "U MUTE 1", "l STRENGTH",                    // quiet, and out before any tuning
                "F 5950000", "l STRENGTH", "f",                   // memory 1 at 40 ms: nothing
                "F 6070000", "l STRENGTH", "f",                   // memory 2 tuned at 120 ms
                "F 6070000", "l STRENGTH", "f",                   // the stop
                "U MUTE 0", "l STRENGTH",                         // audible, listening
            }));
  const std::vector<std::string> tail(f.server.asked.end() - 6, f.server.asked.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"U MUTE 1", "l STRENGTH", "F 7325000", "l STRENGTH", "f", "U MUTE 0"}));
  for (const std::string& line : f.server.asked) EXPECT_EQ(line.find("AF"), std::string::npos) << line;
  // Tuned at 1,000,000 + 120 ms: the clock's 10 ms an answer; the look
  // after a set of its own is the same frequency, not a new tuning.
  EXPECT_EQ(told, (std::vector<std::string>{"stopped, tuned 1000120", "heard 10", "resumed 0"}));

  // The scan ended by q on the stop: the stop says so.
  Fixture q;
  q.plan.quiet_by_mute = true;
  q.server.level = [](std::int64_t hz, std::int64_t) { return hz == 6'070'000 ? 10.0 : -40.0; };
  q.keys.typed = {{5000, 'q'}};
  const MemoryScanResult quit = q.Run();
  ASSERT_EQ(quit.hits.size(), 1u);
  EXPECT_EQ(quit.hits[0].ended_by, MemoryScanEnd::kQuit);
  EXPECT_EQ(quit.hits[0].tuned_utc_ms, 1'000'120);
}

TEST(MemoryScanRun, AServerWithoutTheMuteLeavesTheSpeakerOnNotTheVolumeDown) {
  Fixture f;
  f.plan.quiet_by_mute = true;
  f.server.mute_answer = "RPRT -11";
  f.server.level = [](std::int64_t hz, std::int64_t t) { return hz == 6'070'000 && t < 2000 ? 10.0 : -40.0; };
  const MemoryScanResult result = f.Run();
  EXPECT_EQ(result.end, MemoryScanEnd::kDone);
  EXPECT_EQ(result.mute_refused, -11);
  EXPECT_TRUE(result.volume_restored);
  EXPECT_TRUE(result.restore_problem.empty());
  ASSERT_EQ(result.hits.size(), 1u);
  // Asked once; never the volume, which would silence the line level too.
  EXPECT_EQ(std::count(f.server.asked.begin(), f.server.asked.end(), "U MUTE 1"), 1);
  for (const std::string& line : f.server.asked) {
    EXPECT_EQ(line.find("AF"), std::string::npos) << line;
    EXPECT_NE(line, "U MUTE 0");
  }
}

}  // namespace
}  // namespace korvanta::scan
