// A program that steps the receiver (a set, then a read that waits for the
// first reading after it, then the next set) gets each step's reading from
// the one query that goes out with that step's tuning: no poll is sent in
// the moment between a reading given and the program's next set, whose
// answer that set would make stale. The receiver is paced at 1200 bit/s on
// the fake clock; the program answers a few milliseconds after each reading,
// as one across the network does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "net/client_session.h"
#include "panel/remote/carry_out.h"
#include "panel/remote/panel_as_rig.h"
#include "program_fixture.h"

namespace korvanta::testing {
namespace {

using namespace keys;

// The program on the other side of the port, looked at every millisecond
// of the fake clock: it is served as the listener serves it (a parked read
// resumed, held sets carried out as the poller's due work), reads each
// answer, and sends the next step `think_ms` after it.
class SteppingProgram {
 public:
  SteppingProgram(Program& program, std::vector<int> steps_hz, std::int64_t think_ms)
      : program_(program), steps_(std::move(steps_hz)), think_ms_(think_ms) {}

  void Tick(std::int64_t now) {
    if (session_.Parked()) session_.Resume(false);
    CarryOutHeldSets(program_);
    const std::string output(session_.Output());
    session_.Sent(output.size());
    answers_ += output;
    // "RPRT 0" for the set, then the raw reading.
    for (std::size_t end; (end = answers_.find('\n')) != std::string::npos; answers_.erase(0, end + 1)) {
      const std::string line = answers_.substr(0, end);
      if (line.rfind("RPRT", 0) == 0) continue;
      readings_.push_back(std::atoi(line.c_str()));
      next_at_ = now + think_ms_;
    }
    if (next_at_ >= 0 && now >= next_at_ && sent_ < steps_.size()) {
      session_.Receive("F " + std::to_string(steps_[sent_++]) + "\nl RAWSTR\n");
      next_at_ = -1;
      CarryOutHeldSets(program_);
    }
  }
  void Start() { next_at_ = 0; }

  const std::vector<int>& readings() const { return readings_; }
  bool Done() const { return readings_.size() == steps_.size(); }

 private:
  Program& program_;
  PanelAsRig rig_{program_};
  net::ClientSession session_{rig_};
  std::vector<int> steps_;
  std::int64_t think_ms_;
  std::size_t sent_ = 0;
  std::int64_t next_at_ = -1;
  std::string answers_;
  std::vector<int> readings_;
};

TEST(SteppingProgram, EachStepIsReadByTheQuerySentWithItsTuningAndNoneGoesStale) {
  std::vector<int> steps;
  for (int hz = 9560000; hz <= 9600000; hz += 5000) steps.push_back(hz);
  // A program that answers at once, one a network away, and one that
  // thinks longer than the panel waits (its steps then cost a stale poll,
  // as any set that comes while a poll is out does, and stay right).
  const struct {
    std::int64_t think_ms;
    bool stale_polls_skipped;
  } cases[] = {{1, true}, {8, true}, {kNextSetWaitMs + 15, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("think " + std::to_string(c.think_ms) + " ms");
    TestRig rig;
    rig.port.set_paced(true);
    ScriptAfterStartUp(rig);
    SteppingProgram program(rig.program, steps, c.think_ms);
    rig.terminal.Do([&program] { program.Start(); }, 500);
    const std::int64_t from = kStartUp + 500;
    for (std::int64_t t = from; t < from + 6000; ++t) {
      rig.terminal.DoAt([&program, &rig] { program.Tick(rig.clock.MonotonicMs()); }, t);
    }
    RunToTheEnd(rig);
    ASSERT_TRUE(program.Done()) << program.readings().size() << " of " << steps.size() << " read";

    // The queries the receiver answered, by the frequency it had.
    std::map<long long, std::vector<int>> answered;
    for (const sim::AnsweredQuery& q : rig.port.answered()) {
      answered[std::llround(q.tuned_mhz * 1e3) * 1000].push_back(q.value);
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const std::vector<int>& at = answered[steps[i]];
      ASSERT_FALSE(at.empty()) << steps[i] << " never measured";
      // The reading given is the first the receiver measured there.
      EXPECT_EQ(program.readings()[i], at.front()) << "step " << steps[i];
      // The step's own query, and the next step's set right behind its
      // answer: the only other query at this frequency is a stale one.
      if (c.stale_polls_skipped && i + 1 < steps.size()) {
        EXPECT_EQ(at.size(), 1u) << steps[i] << " measured " << at.size() << " times";
      }
      if (!c.stale_polls_skipped && i + 1 < steps.size()) {
        EXPECT_EQ(at.size(), 2u) << steps[i] << " measured " << at.size() << " times";
      }
    }
  }
}

}  // namespace
}  // namespace korvanta::testing
