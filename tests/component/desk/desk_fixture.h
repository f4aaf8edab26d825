#pragma once
// The whole program in-process with the listener's desk: a schedule read
// from text, a UTC clock that runs with the fake clock, a log in memory.
#include <string>

#include "../panel/program_fixture.h"
#include "desk/schedule_reader.h"
#include "fake_desk_files.h"

namespace korvanta::testing {

// Monday 2024-01-01 12:29:00 UTC at the fake clock's time 0.
inline constexpr std::int64_t kMonday1229 = 1704067200000 + (12 * 60 + 29) * 60'000;

inline const char* const kFixture =
    "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;"
    "Stop:60;\n"
    "1390;0000-2400;;ROU;Radio Fixture;R;EEu;;1;;\n"
    "1391;1200-1230;Mo;X;Monday noon;E;Eu;;1;;\n"
    "7100;1245-1300;;X;Seven one;E;Eu;;1;;\n";

class DeskTest : public ProgramTest {
 protected:
  DeskTest() : schedule(ReadSchedule(kFixture)), utc(rig.clock, kMonday1229) {
    rig.program.desk.utc = &utc;
  }
  void UseSchedule() { rig.program.desk.schedule = &schedule; }
  void UseLog(std::int64_t interval_ms) {
    rig.program.desk.signal_log = &log;
    rig.program.desk.log_header_due = true;
    rig.program.desk.log_interval = SignalLogInterval(interval_ms);
  }
  // Rows 20-23 as they stand now.
  std::string StripNow() const {
    std::string rows;
    for (int row = 20; row <= 23; ++row) rows += rig.Row(row) + "\n";
    return rows;
  }

  Schedule schedule;
  FakeUtcClock utc;
  FakeAppendFile log;
};

inline std::string Blanks(std::size_t n) { return std::string(n, ' '); }

}  // namespace korvanta::testing
