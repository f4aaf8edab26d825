// Every strength reading the panel takes belongs to the set-up the receiver
// had when it measured. The receiver here is paced at 1200 bit/s both ways
// on the fake clock, so replies come late as on the real line; the rule is
// checked against what the simulated receiver itself answered, query by
// query, after key and set sequences that resend, retune or switch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "csv_by_header.h"
#include "fake_desk_files.h"
#include "panel/remote/panel_as_rig.h"
#include "program_fixture.h"
#include "receiver_tables.h"

namespace korvanta::testing {
namespace {

using namespace keys;

struct LoggedReading {
  long long hz;
  std::string mode;
  int filter_hz;
  std::string agc;
  int raw;
};

// The log's lines, by the header's column names.
std::vector<LoggedReading> ReadLog(const std::string& text) {
  std::vector<LoggedReading> lines;
  for (CsvRow& cell : CsvRowsByHeader(text)) {
    lines.push_back({std::atoll(cell["frequency_hz"].c_str()), cell["mode"], std::atoi(cell["filter_hz"].c_str()),
                     cell["agc"], std::atoi(cell["raw_last"].c_str())});
  }
  return lines;
}

const char* AgcName(int agc) {
  switch (agc) {
    case 1: return "SLOW";
    case 2: return "MEDIUM";
    case 3: return "FAST";
    default: return "?";
  }
}

bool SameSetUp(const sim::AnsweredQuery& q, const LoggedReading& r) {
  const auto mode = sim::ModeOfNumber(q.mode);
  const auto width = sim::FilterWidthHz(q.filter);
  return mode && width && std::string(mode->name) == r.mode && *width == r.filter_hz &&
         AgcName(q.agc) == r.agc && std::llabs(std::llround(q.tuned_mhz * 1e6) - r.hz) <= 5;
}

struct Sequence {
  const char* name;
  std::function<void(TestRig&, PanelAsRig&)> script;
};

void Later(TestRig& rig, const std::string& key, std::int64_t ms = 700) { rig.terminal.Key(key, ms); }

void Set(TestRig& rig, std::function<void()> set, std::int64_t ms = 700) { rig.terminal.Do(std::move(set), ms); }

TEST(ReadingAttribution, EveryReadingTakenIsOfTheSetUpTheReceiverMeasuredUnder) {
  const Sequence sequences[] = {
      {"tab_then_network_sets",
       [](TestRig& rig, PanelAsRig& rigctl) {
         Later(rig, kTab);
         for (const int hz : {9575000, 9580000, 9585000}) Set(rig, [&rigctl, hz] { rigctl.SetFrequencyHz(hz); }, 150);
       }},
      {"frequency_prompt_then_arrows",
       [](TestRig& rig, PanelAsRig&) {
         Later(rig, "f");
         rig.terminal.Type("9.58");
         Later(rig, kUp, 300);
         Later(rig, kDown, 300);
         Later(rig, kUp, 60);
       }},
      {"copy_vfo_switch_and_left_arrow",
       [](TestRig& rig, PanelAsRig&) {
         Later(rig, kUp);
         Later(rig, "=");
         Later(rig, kTab);
         Later(rig, kLeft, 200);
         Later(rig, kLeft, 200);
       }},
      {"memory_added_and_recalled",
       [](TestRig& rig, PanelAsRig& rigctl) {
         Set(rig, [&rigctl] { rigctl.SetFrequencyHz(9580000); });
         Later(rig, kIns);
         rig.terminal.Type("AUS");
         Later(rig, kDown);
         Later(rig, "g");
       }},
      {"sweep_steps",
       [](TestRig& rig, PanelAsRig&) {
         Later(rig, "t");
         Later(rig, "u", 200);
         Later(rig, "x", 3500);
       }},
      {"network_vfo_mode_and_frequency",
       [](TestRig& rig, PanelAsRig& rigctl) {
         Set(rig, [&rigctl] {
           rigctl.SetVfo(net::Vfo::kB);
           rigctl.SetFrequencyHz(7100000);
           rigctl.SetMode(net::Mode::kUsb, 2400);
         });
         Set(rig, [&rigctl] { rigctl.SetAgcSpeed(net::Agc::kFast); }, 300);
         Set(rig, [&rigctl] { rigctl.SetFrequencyHz(1390000); }, 40);
       }},
  };
  std::size_t checked = 0;
  std::size_t answered = 0;
  for (const Sequence& s : sequences) {
    SCOPED_TRACE(s.name);
    TestRig rig;
    rig.port.set_paced(true);
    FakeUtcClock utc(rig.clock, 1704067200000);
    FakeAppendFile log;
    rig.program.desk.utc = &utc;
    rig.program.desk.signal_log = &log;
    rig.program.desk.log_header_due = true;
    rig.program.desk.log_interval = SignalLogInterval(0);
    PanelAsRig rigctl(rig.program);
    ScriptAfterStartUp(rig);
    s.script(rig, rigctl);
    // The panel polls on for a while after the last step.
    rig.terminal.Do([] {}, 1500);
    RunToTheEnd(rig);

    const std::vector<sim::AnsweredQuery>& queries = rig.port.answered();
    const std::vector<LoggedReading> readings = ReadLog(log.text());
    ASSERT_GT(readings.size(), 20u);
    // Each reading is one the receiver sent, in order, measured at the
    // set-up the line says.
    std::size_t next = 0;
    for (const LoggedReading& r : readings) {
      while (next < queries.size() && queries[next].value != r.raw) ++next;
      ASSERT_LT(next, queries.size()) << "raw " << r.raw << " at " << r.hz << " never answered in order";
      EXPECT_TRUE(SameSetUp(queries[next], r))
          << r.raw << " logged at " << r.hz << " " << r.mode << " " << r.filter_hz << " " << r.agc
          << "; the receiver measured it at " << queries[next].tuned_mhz << " MHz";
      ++next;
    }
    checked += readings.size();
    answered += queries.size();
    // What the network serves now is the receiver's present set-up's.
    if (const std::optional<int> raw = rigctl.RawStrength()) {
      EXPECT_EQ(*raw, queries.back().value);
    }
  }
  std::cout << "readings taken and checked: " << checked << ", queries answered: " << answered
            << ", dropped: " << answered - checked << "\n";
}

}  // namespace
}  // namespace korvanta::testing
