// The scan loop against a scripted rigctld server: what it asks, what it
// records, and how it ends.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/frequency_text.h"
#include "scan/progress_text.h"
#include "scan/rigctld_client.h"
#include "scan/scan_points.h"
#include "scan/scan_run.h"

namespace korvanta::scan {
namespace {

// A receiver behind the protocol: strength is the kHz part of the
// frequency, so every reading tells which frequency it belongs to.
class ScriptedServer : public LineChannel {
 public:
  // The order matters: the line is recorded first, so even one that ends in a throw shows in
  // `asked`; then the hook runs, and what it changes already holds for this very answer.
  std::string Ask(const std::string& line) override {
    asked.push_back(line);
    if (before_answer) before_answer(line, *this);
    if (gone) throw ChannelError("127.0.0.1:4532 closed the connection");
    if (line == "f") return std::to_string(hz);
    if (line.rfind("F ", 0) == 0) {
      // A refused set leaves `hz` as it was, as a receiver that never moved.
      if (refuse_sets) return "RPRT -9";
      hz = std::stoll(line.substr(2));
      return "RPRT 0";
    }
    if (line == "l STRENGTH") {
      // Each counter is used up by one strength read at a time, so a value of 3 gives three
      // failing answers and then a real one.
      if (timed_out_for > 0) {
        --timed_out_for;
        return "RPRT -5";
      }
      if (no_reading_for > 0) {
        --no_reading_for;
        return "RPRT -11";
      }
      // 9405000 Hz is 9405 kHz, whose last three digits are 405, so the answer is -95.
      return std::to_string(hz / 1000 % 1000 - 500);
    }
    // Sent as it stands, so a test can put an error code or nonsense in place of the number.
    if (line == "l RAWSTR") return raw_answer;
    return "RPRT -11";
  }

  // Lies outside the frequencies scanned below, so a receiver that was put back can be told from
  // one left on a scan point.
  std::int64_t hz = 7'100'000;
  bool refuse_sets = false;
  bool gone = false;
  int no_reading_for = 0;
  int timed_out_for = 0;  // strength reads answered "timed out" (RPRT -5)
  std::string raw_answer = "77";
  std::vector<std::string> asked;
  std::function<void(const std::string&, ScriptedServer&)> before_answer;
};

class FakeClock : public ScanClock {
 public:
  // The offset keeps the two clocks apart: a reading stamped with the monotonic time would be off
  // by 1000000 ms.
  std::int64_t UtcMs() const override { return 1'000'000 + now; }
  std::int64_t MonotonicMs() const override { return now; }
  // The wait is recorded before it can be cut short, so an interrupted one still appears in
  // `waits`, but the time does not move on. Once `stop` is set, every later wait fails too.
  bool Wait(std::int64_t ms) override {
    waits.push_back(ms);
    if (stop_after_waits >= 0 && static_cast<int>(waits.size()) > stop_after_waits) stop = true;
    if (stop) return false;
    now += ms;
    return true;
  }
  bool StopAsked() const override { return stop; }
  std::int64_t now = 0;
  bool stop = false;
  // The number of waits allowed to finish; a negative value means no limit.
  int stop_after_waits = -1;
  std::vector<std::int64_t> waits;
};

// `rig` is built on `server`, so `server` must stay declared before it: members are initialized in
// the order of their declaration.
struct Fixture {
  ScriptedServer server;
  RigctldClient rig{server};
  FakeClock clock;
  ScanPlan plan;
  std::vector<std::size_t> progress;

  ScanResult Run() {
    // Only the count of points done is kept; the other two arguments are ignored.
    return RunScan(rig, clock, plan, [&](std::size_t done, std::size_t, std::int64_t) { progress.push_back(done); });
  }
};

TEST(ScanRun, SetsSettlesReadsChecksAndPutsTheReceiverBack) {
  Fixture f;
  f.plan.points = ScanPoints(9'400'000, 9'410'000, 5'000);
  f.plan.dwell_ms = 60;
  const ScanResult result = f.Run();
  EXPECT_EQ(result.end, ScanEnd::kDone);
  // The first "f" finds out where the receiver was. Each point is then set, read twice and read
  // back, and the last set returns to the frequency found.
  EXPECT_EQ(f.server.asked, (std::vector<std::string>{
                                "f",
                                "F 9400000", "l STRENGTH", "l RAWSTR", "f",
                                "F 9405000", "l STRENGTH", "l RAWSTR", "f",
                                "F 9410000", "l STRENGTH", "l RAWSTR", "f",
                                "F 7100000",
                            }));
  EXPECT_EQ(f.clock.waits, (std::vector<std::int64_t>{60, 60, 60}));
  ASSERT_EQ(result.passes.size(), 1u);
  ASSERT_EQ(result.passes[0].size(), 3u);
  EXPECT_EQ(result.passes[0][1].hz, 9'405'000);
  EXPECT_EQ(result.passes[0][1].db, -95);  // 405 - 500: this very frequency's
  EXPECT_EQ(result.passes[0][1].raw, 77);
  // The clock moves only in waits, so the second reading is stamped after two dwells of 60 ms:
  // 1000000 + 120.
  EXPECT_EQ(result.passes[0][1].utc_ms, 1'000'120);
  EXPECT_EQ(result.found_hz, 7'100'000);
  EXPECT_TRUE(result.restored);
  EXPECT_EQ(f.server.hz, 7'100'000);
  EXPECT_EQ(f.progress, (std::vector<std::size_t>{1, 2, 3}));
}

TEST(ScanRun, RepeatedPassesAndAServerWithoutRawReadings) {
  Fixture f;
  f.plan.points = {1'000'000, 1'001'000};
  f.plan.passes = 3;
  // An error code in place of the raw value leaves `raw` empty and does not end the scan.
  f.server.raw_answer = "RPRT -11";
  const ScanResult result = f.Run();
  EXPECT_EQ(result.end, ScanEnd::kDone);
  ASSERT_EQ(result.passes.size(), 3u);
  for (const Pass& pass : result.passes) {
    ASSERT_EQ(pass.size(), 2u);
    EXPECT_FALSE(pass[0].raw.has_value());
  }
  // Progress runs on across the passes: 3 passes of 2 points end at 6.
  EXPECT_EQ(f.progress.back(), 6u);
}

TEST(ScanRun, TheOperatorTakingOverStopsTheScanAndLeavesTheReceiver) {
  Fixture f;
  f.plan.points = ScanPoints(9'400'000, 9'420'000, 5'000);
  // While the scan reads the second point's strength, the operator presses Up.
  f.server.before_answer = [](const std::string& line, ScriptedServer& s) {
    // The change comes after the strength was read, so only the read-back that closes the point
    // can show it: 9410000 against the 9405000 that was set.
    if (line == "l RAWSTR" && s.hz == 9'405'000) s.hz = 9'410'000;
  };
  const ScanResult result = f.Run();
  EXPECT_EQ(result.end, ScanEnd::kTakenOver);
  EXPECT_EQ(result.message,
            "the operator took over: the receiver is on 9.410000 MHz, not on 9.405000 MHz where the scan "
            "put it; stopped after 1 of 5 points and left it there");
  ASSERT_EQ(result.passes.size(), 1u);
  EXPECT_EQ(result.passes[0].size(), 1u);  // the second reading was not its own
  EXPECT_FALSE(result.restored);
  EXPECT_EQ(f.server.asked.back(), "f");  // no set after the take-over
}

TEST(ScanRun, AReadBackWithinTwoHertzIsTheSameFrequency) {
  Fixture f;
  f.plan.points = {9'515'000};
  // A server that keeps single-precision MHz reads 9514999 back.
  f.server.before_answer = [](const std::string& line, ScriptedServer& s) {
    // Near 9.5 MHz single precision has steps of 2^-20 MHz, about 0.95 Hz, so a value can come
    // back one hertz off. The first "f" still sees 7100000 and is not changed.
    if (line == "f" && s.hz == 9'515'000) s.hz = 9'514'999;
  };
  EXPECT_EQ(f.Run().end, ScanEnd::kDone);
}

TEST(ScanRun, CtrlCDuringTheDwellEndsThePassAndStillPutsTheReceiverBack) {
  Fixture f;
  f.plan.points = ScanPoints(9'400'000, 9'420'000, 5'000);
  f.plan.dwell_ms = 50;
  // Points one and two are finished; the third is set, but its strength is not read.
  f.clock.stop_after_waits = 2;  // the third dwell is cut short
  const ScanResult result = f.Run();
  EXPECT_EQ(result.end, ScanEnd::kInterrupted);
  EXPECT_EQ(result.message, "interrupted after 2 of 5 points");
  EXPECT_EQ(result.passes[0].size(), 2u);
  // Putting back must not depend on the stop flag, which is still set at this point.
  EXPECT_TRUE(result.restored);
  EXPECT_EQ(f.server.hz, 7'100'000);
}

TEST(ScanRun, ARefusedSetEndsTheScan) {
  Fixture f;
  f.plan.points = {9'400'000};
  // The refusal also hits the set that would put the receiver back. That second problem is
  // reported in `restore_problem`, while `end` and `message` keep the reason the scan stopped.
  f.server.refuse_sets = true;
  const ScanResult result = f.Run();
  EXPECT_EQ(result.end, ScanEnd::kRefused);
  EXPECT_EQ(result.message,
            "the server refused the frequency 9.400000 MHz (command rejected); a panel takes a set only while "
            "it waits for a command key");
  EXPECT_FALSE(result.restored);
  EXPECT_EQ(result.restore_problem, "the server refused it (command rejected)");
}

TEST(ScanRun, NoReadingYetIsAskedForAgainThenGivenUp) {
  Fixture f;
  f.plan.points = {9'400'000};
  f.server.no_reading_for = 3;
  EXPECT_EQ(f.Run().end, ScanEnd::kDone);
  // The first entry is the dwell, which is waited for even when it is 0; one retry wait follows
  // each of the three missing readings.
  EXPECT_EQ(f.clock.waits, (std::vector<std::int64_t>{0, kNoReadingRetryMs, kNoReadingRetryMs, kNoReadingRetryMs}));

  Fixture never;
  never.plan.points = {9'400'000};
  // More missing answers than the scan will ask for, so it has to give up by itself.
  never.server.no_reading_for = 1'000;
  const ScanResult result = never.Run();
  EXPECT_EQ(result.end, ScanEnd::kFailed);
  EXPECT_EQ(result.message, "the server has no strength reading at 9.400000 MHz (is the receiver connected?)");
  EXPECT_TRUE(result.restored);
}

// A panel whose operator is in a prompt takes the set but does not poll: its
// strength read waits a second for a fresh reading, then answers "timed
// out". The scan asks again within its window; when the window passes it
// stops, and keeps no reading for that point.
TEST(ScanRun, ATimedOutReadingIsAskedForAgainAndNeverRecorded) {
  constexpr std::int64_t kPanelBoundMs = 1000;
  Fixture once;
  once.plan.points = {9'400'000, 9'405'000};
  once.server.before_answer = [&](const std::string& line, ScriptedServer& s) {
    // Set on the second point's "F" line, so the first point is read normally.
    if (line == "F 9405000") s.timed_out_for = 1;
    // The second passes inside the request and not through Wait, so `waits` holds only the dwells
    // and retries. The hook runs before the server counts down, so each timed-out answer costs a
    // second and the good one costs nothing.
    if (line == "l STRENGTH" && s.timed_out_for > 0) once.clock.now += kPanelBoundMs;
  };
  const ScanResult done = once.Run();
  EXPECT_EQ(done.end, ScanEnd::kDone);
  EXPECT_EQ(once.server.asked, (std::vector<std::string>{
                                   "f",
                                   "F 9400000", "l STRENGTH", "l RAWSTR", "f",
                                   "F 9405000", "l STRENGTH", "l STRENGTH", "l RAWSTR", "f",
                                   "F 7100000",
                               }));
  EXPECT_EQ(once.clock.waits, (std::vector<std::int64_t>{0, 0, kNoReadingRetryMs}));
  ASSERT_EQ(done.passes[0].size(), 2u);
  EXPECT_EQ(done.passes[0][1].db, -95);  // 405 - 500: this very frequency's

  // Asked at 0, 1100 and 2200 ms; the third answer comes at 3200 ms, past
  // the 3 s window.
  Fixture never;
  never.plan.points = {9'400'000, 9'405'000};
  never.server.before_answer = [&](const std::string& line, ScriptedServer& s) {
    if (line == "F 9405000") s.timed_out_for = 1'000;
    if (line == "l STRENGTH" && s.timed_out_for > 0) never.clock.now += kPanelBoundMs;
  };
  const ScanResult stopped = never.Run();
  EXPECT_EQ(stopped.end, ScanEnd::kFailed);
  EXPECT_EQ(stopped.message,
            "no strength reading for 9.405000 MHz came within 3 s (the server timed out; a panel "
            "reads the receiver only while it waits for a command key); stopped rather than "
            "record an old reading");
  // Two dwells, then a retry wait after the first and second timeouts; the third timeout is
  // already past the window, so no wait follows it.
  EXPECT_EQ(never.clock.waits, (std::vector<std::int64_t>{0, 0, kNoReadingRetryMs, kNoReadingRetryMs}));
  EXPECT_EQ(never.server.timed_out_for, 1'000 - 3);
  // The point read before the failure is kept.
  ASSERT_EQ(stopped.passes[0].size(), 1u);
  EXPECT_EQ(stopped.passes[0][0].hz, 9'400'000);
  EXPECT_TRUE(stopped.restored);
  EXPECT_EQ(never.server.hz, 7'100'000);
}

TEST(ScanRun, AServerThatGoesAwayIsAClearFailure) {
  Fixture f;
  f.plan.points = ScanPoints(9'400'000, 9'420'000, 5'000);
  f.server.before_answer = [](const std::string& line, ScriptedServer& s) {
    // The flag is set before this line is answered, so the set of the third point itself throws.
    // It stays set, so every later request fails too.
    if (line == "F 9410000") s.gone = true;
  };
  const ScanResult result = f.Run();
  EXPECT_EQ(result.end, ScanEnd::kFailed);
  EXPECT_EQ(result.message, "127.0.0.1:4532 closed the connection");
  EXPECT_EQ(result.passes[0].size(), 2u);
}

TEST(ScanRun, AnswersOutsideTheProtocolAreNamed) {
  Fixture f;
  f.plan.points = {9'400'000};
  f.server.before_answer = [](const std::string& line, ScriptedServer& s) {
    // Text that is neither a number nor an error code ends the scan, unlike the "RPRT -11" that an
    // earlier test accepts for the same request.
    if (line == "l STRENGTH") s.raw_answer = "x";
  };
  const ScanResult result = f.Run();
  EXPECT_EQ(result.end, ScanEnd::kFailed);
  EXPECT_EQ(result.message, "unexpected answer to l RAWSTR: \"x\"");
}

TEST(ScanPoints, GridAndLimits) {
  EXPECT_EQ(ScanPoints(9'400'000, 9'410'000, 5'000), (std::vector<std::int64_t>{9'400'000, 9'405'000, 9'410'000}));
  // The end is included only when the grid meets it: 9405000 + 5000 would pass 9409000.
  EXPECT_EQ(ScanPoints(9'400'000, 9'409'000, 5'000), (std::vector<std::int64_t>{9'400'000, 9'405'000}));
  EXPECT_EQ(ScanPoints(9'400'000, 9'400'000, 5'000).size(), 1u);
  EXPECT_EQ(ScanPoints(9'400'000, 9'900'000, 5'000).size(), 101u);
  EXPECT_THROW(ScanPoints(1, 2, 0), std::invalid_argument);
  EXPECT_THROW(ScanPoints(2, 1, 1), std::invalid_argument);
  // This range would hold 30000001 points.
  EXPECT_THROW(ScanPoints(0, 30'000'000, 1), std::invalid_argument);
}

TEST(ProgressText, BarCountsAndTimeLeft) {
  // The bar takes the width less the counts and its brackets; a second for
  // the first point leaves three for the other three.
  EXPECT_EQ(ProgressText(0, 4, 0, 30), "[................]  0/4 points");
  // The text after the bar takes 22 columns and the brackets 2, which leaves 16 of 40; one point
  // of four fills 4 of them. With no point done there is no pace to judge by, so the line before
  // shows no time left.
  EXPECT_EQ(ProgressText(1, 4, 1'000, 40), "[####............]  1/4 points  3 s left");
  EXPECT_EQ(ProgressText(4, 4, 4'000, 30), "[##########]  4/4 points  done");
  // Too narrow for the counts: the bar keeps 10 columns, a quarter filled.
  EXPECT_EQ(ProgressText(1, 4, 1'000, 10), "[##........]  1/4 points  3 s left");
}

}  // namespace
}  // namespace korvanta::scan
