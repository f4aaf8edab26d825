/*
 * Notes one reception in the logbook: the receiver's state is captured first, then the operator is
 * asked for a report and remarks, and the finished line is appended and confirmed on the prompt
 * row. LogReception uses the logbook pointer untested, so IsLogbookKey must have returned true
 * before it.
 */
#include "panel/logbook_key.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "desk/field_text.h"
#include "desk/logbook_csv.h"
#include "desk/reception_fill.h"
#include "desk/signal_report.h"
#include "desk/utc_time.h"
#include "panel/listeners_desk.h"
#include "panel/program.h"
#include "seams/file_system.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// The reception as the receiver stands now; the strength only when the last
// reading was attributed to this very set-up.
Reception ReceptionNow(const Program& p) {
  const ListenersDesk& d = p.desk;
  const LogSetup setup = SetUpNow(p);
  Reception r;
  r.utc_ms = d.utc->UnixMs();
  r.dial_hz = setup.hz;
  // The correction is rounded to whole Hz: 12.5 Hz at 7000000 gives 7000013.
  r.corrected_hz = setup.hz + std::llround(d.correction.HzAt(static_cast<double>(setup.hz)));
  r.mode = setup.mode;
  r.filter_hz = setup.filter_hz;
  r.agc = setup.agc;
  r.memory = setup.memory;
  // After a retune the last reading still belongs to the old set-up until the next poll; without
  // this test its strength would be logged for the wrong station.
  if (d.last_reading && d.last_reading->setup == setup) {
    FillStrength(r, d.last_reading->raw, d.last_reading->shown_db, d.strength_scale);
  }
  if (d.schedule != nullptr) FillScheduleMatch(r, *d.schedule);
  return r;
}

std::string AskText(Program& p, std::string_view prompt) {
  StartPromptLine(p);
  return Cp437ToUtf8(p.console.PromptedAnswer(prompt));
}

// The padding keeps the Hz in their places: 6070005 becomes 6070.005, not 6070.5. Expects hz of
// zero or more.
std::string KhzText(std::int64_t hz) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(hz / 1000),
                static_cast<long long>(hz % 1000));
  return text;
}

}  // namespace

bool IsLogbookKey(const Program& program, std::string_view key) {
  return program.desk.logbook != nullptr && key.size() == 1 && (key[0] == 'W' || key[0] == 'w');
}

void LogReception(Program& p) {
  ListenersDesk& d = p.desk;
  // Taken before the questions, so time spent typing does not shift the logged minute.
  Reception r = ReceptionNow(p);
  for (;;) {
    const std::optional<std::string> report = CheckedSignalReport(AskText(p, "SINPO or SIO "));
    if (report) {
      r.report = *report;
      break;
    }
  }
  r.remarks = AskText(p, "Remarks ");
  const std::string line = LogbookLine(r);
  try {
    // The header goes out in the same append as the first line, and stays due until an append has
    // returned.
    d.logbook->Append(d.logbook_header_due ? LogbookHeader() + line : line);
    d.logbook_header_due = false;
  } catch (const FileError& error) {
    // From here on IsLogbookKey is false and W is an unassigned key.
    d.logbook = nullptr;
    TellOnPromptRow(p, " Logbook stopped: " + error.reason() + " (error " + std::to_string(error.number()) + ").");
    return;
  }
  const CivilDate date = CivilFromDays(UtcMinuteOf(r.utc_ms).day);
  // Minutes of the day, split below into hours and minutes: 1385 shows as 2305.
  const int minute = UtcMinuteOf(r.utc_ms).minute;
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d UTC", date.year, date.month, date.day,
                minute / 60, minute % 60);
  TellOnPromptRow(p, " Logged: " + KhzText(r.dial_hz) + " kHz " + when +
                         (r.station.empty() ? std::string() : " " + ScreenCodes(r.station)) + ".");
}

}  // namespace korvanta
