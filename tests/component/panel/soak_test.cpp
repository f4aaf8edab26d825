// Random keys and answers into the whole program while the receiver fails in
// every way it can: the program must never crash or leak an exception, must
// always end through one of its own ways out, and every settings file it
// writes must read back to the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "panel/command_loop.h"
#include "panel/settings_file_commands.h"
#include "state/settings_text.h"
#include "settings_round_trip.h"
#include "test_rig.h"

namespace korvanta::testing {
namespace {

// Keys with weights: commands, editing keys, answers' characters.
struct WeightedKey {
  std::string key;
  int weight;
};

const std::vector<WeightedKey>& KeyPool() {
  static const std::vector<WeightedKey> pool = {
      {"F", 4}, {"f", 2}, {"S", 1}, {"B", 3}, {"V", 3}, {"L", 2}, {"C", 2}, {"A", 3},
      {"M", 3}, {"m", 1}, {"T", 3}, {"t", 1}, {"G", 3}, {"Q", 1}, {"U", 2}, {"D", 2},
      {"R", 2}, {"r", 2}, {"y", 2}, {"h", 1}, {"=", 3}, {keys::kTab, 3},
      {keys::kUp, 6}, {keys::kDown, 6}, {keys::kLeft, 4}, {keys::kRight, 4},
      {keys::kHome, 3}, {keys::kEnd, 3}, {keys::kEsc, 3}, {keys::kPgUp, 3},
      {keys::kPgDn, 3}, {keys::kIns, 4}, {keys::kDel, 3}, {keys::kF1, 1},
      {keys::kEnter, 10}, {keys::kBackspace, 2}, {"0", 4}, {"1", 5}, {"2", 3},
      {"5", 3}, {"9", 2}, {".", 3}, {"-", 1}, {",", 1}, {"\"", 1}, {"E", 1},
      {" ", 2}, {"x", 1}, {keys::kCtrlC, 1},
  };
  return pool;
}

std::string RandomKey(std::mt19937& rng) {
  const auto& pool = KeyPool();
  int total = 0;
  for (const auto& k : pool) total += k.weight;
  int pick = std::uniform_int_distribution<int>(0, total - 1)(rng);
  for (const auto& k : pool) {
    if (pick < k.weight) return k.key;
    pick -= k.weight;
  }
  return keys::kEnter;
}

void ScriptFaults(TestRig& rig, std::mt19937& rng, std::int64_t span_ms) {
  std::uniform_int_distribution<std::int64_t> when(0, span_ms);
  for (int i = 0; i < 6; ++i) {
    auto& port = rig.port;
    switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
      case 0:
        rig.terminal.DoAt([&port] { port.device().options().silent = true; }, when(rng));
        rig.terminal.DoAt([&port] { port.device().options().silent = false; }, when(rng));
        break;
      case 1:
        rig.terminal.DoAt([&port] { port.device().options().garbage = true; }, when(rng));
        rig.terminal.DoAt([&port] { port.device().options().garbage = false; }, when(rng));
        break;
      case 2:  // hang-up and return
        rig.terminal.DoAt([&port] { port.unplugged = true; }, when(rng));
        rig.terminal.DoAt([&port] { port.unplugged = false; }, when(rng));
        break;
      case 3:
        rig.terminal.DoAt([&port] { port.line_error_on_read = true; }, when(rng));
        break;
      default:
        rig.terminal.DoAt([&port] { port.incoming() += "DSP START\r"; }, when(rng));
        break;
    }
  }
}

TEST(Soak, RandomKeysWithAFailingReceiver) {
  constexpr int kRuns = 60;
  constexpr int kKeysPerRun = 400;
  std::string carried_file;  // the settings file handed from run to run
  int quits = 0, errors = 0, breaks = 0, script_ends = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    std::mt19937 rng(static_cast<std::mt19937::result_type>(run + 1));
    TestRig rig;
    rig.terminal.set_end_when_exhausted(true);
    if (!carried_file.empty()) rig.dir.Write(kSettingsFileName, carried_file);
    std::int64_t t = 8000;
    for (int i = 0; i < kKeysPerRun; ++i) {
      t += std::uniform_int_distribution<std::int64_t>(0, 1500)(rng);
      rig.terminal.KeyAt(RandomKey(rng), t);
    }
    ScriptFaults(rig, rng, t);
    try {
      ProgramEnd end = RunProgram(rig.program);
      if (end.status == 0) {
        ++quits;
        const std::string file = rig.dir.Read(kSettingsFileName);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(RewrittenSettings(file), file);
        carried_file = file;
      } else if (end.status == 1) {
        ++errors;
        EXPECT_FALSE(end.error_line.empty());
      } else {
        ++breaks;
      }
    } catch (const ScriptEnded&) {
      ++script_ends;
    }
    // Whatever happened, the cursor is never left shown outside a prompt.
    EXPECT_EQ(rig.console.screen().Shape(), CursorShape::Hidden);
  }
  // The mix of endings shows the runs went through the program's paths.
  RecordProperty("quits", quits);
  RecordProperty("errors", errors);
  RecordProperty("breaks", breaks);
  RecordProperty("script_ends", script_ends);
  std::printf("soak: %d quits, %d error ends, %d breaks, %d scripts used up\n", quits, errors,
              breaks, script_ends);
  EXPECT_GT(quits, 0);
}

}  // namespace
}  // namespace korvanta::testing
