#include "panel/listeners_desk.h"

#include <optional>
#include <algorithm>
#include <string>

#include "desk/field_text.h"
#include "desk/schedule_lookup.h"
#include "desk/station_strip.h"
#include "desk/utc_time.h"
#include "panel/program.h"
#include "seams/file_system.h"
#include "state/frequency_hz.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// Rows 20-23 from the panel's column to the screen's edge; the panel writes
// nothing there.
constexpr int kStripFirstRow = kPanelRow + 11;
constexpr int kStripColumn = kPanelColumn;
// Counts both end columns: 80 columns with the strip starting at 2 give 79 cells.
constexpr int kStripWidth = Screen::kColumns - kStripColumn + 1;
constexpr std::size_t kPromptWidth = 75;  // what ClearPromptLine blanks

std::int64_t MinuteNow(const Program& p) { return p.desk.utc->UnixMs() / 60'000; }

// Writes the rows and leaves the cursor where it was.
void WriteStrip(Program& p, const StripRows& rows) {
  Console& c = p.console;
  const int row = c.screen().Row();
  const int column = c.screen().Column();
  for (int i = 0; i < kStripRows; ++i) {
    c.PlaceCursor(kStripFirstRow + i, kStripColumn);
    c.WriteText(rows[static_cast<std::size_t>(i)], Ending::None);
  }
  c.screen().MoveCursor(row, column);
}

}  // namespace

// Says something on the prompt row for two seconds, as the panel's own
// messages do.
void TellOnPromptRow(Program& p, const std::string& message) {
  ClearPromptLine(p);
  p.console.PlaceCursor(kPromptRow, kPromptColumn);
  // Cut to the width that ClearPromptLine blanks, so a longer message leaves no tail behind at the
  // next clear.
  p.console.WriteText(message.substr(0, kPromptWidth), Ending::LineEnd);
  p.console.Pause(2);
  p.console.PlaceCursor(kPromptRow, kPromptColumn);
}

namespace {

// The name of the first memory (not marked deleted) at the dial frequency.
std::string MemoryNameHere(const Program& p) {
  const std::string here = StoredNumberText(p.live.frequency);
  // Memories are numbered from 1, and count is the number the next one will take, so the last in
  // use is count - 1.
  for (int n = 1; n < p.memories.count && n < MemoryBank::kLimit; ++n) {
    const MemoryFields& f = p.memories.entries[static_cast<std::size_t>(n)].fields;
    if (f[MemoryField::kMark] != "D" && f[MemoryField::kFrequency] == here) {
      return Cp437ToUtf8(f[MemoryField::kName]);
    }
  }
  return {};
}

// A log moved away or removed (rotation) goes on at its name, in a new file
// with its own header; told the first time.
void FollowLogName(Program& p) {
  ListenersDesk& d = p.desk;
  const NameCheck found = d.signal_log->FollowName();
  if (found == NameCheck::kSameFile) return;
  d.log_header_due = found == NameCheck::kReopenedEmpty;
  if (d.log_reopen_told) return;
  d.log_reopen_told = true;
  TellOnPromptRow(p, " Signal log: its file was moved or removed; a new one goes on at its name.");
}

// Lines a reader (of a FIFO) did not take are dropped, never waited for:
// told when it starts and, with their count, when the reader reads again;
// each once.
void CountDropped(Program& p, const std::string& lines, bool taken) {
  ListenersDesk& d = p.desk;
  if (!taken) {
    d.log_dropped += static_cast<std::int64_t>(std::count(lines.begin(), lines.end(), '\n'));
    if (d.log_drop_told) return;
    d.log_drop_told = true;
    TellOnPromptRow(p, " Signal log: its reader is not reading; lines are dropped.");
    return;
  }
  if (d.log_dropped == 0 || d.log_count_told) return;
  d.log_count_told = true;
  const std::int64_t count = d.log_dropped;
  TellOnPromptRow(p, " Signal log: " + std::to_string(count) +
                         (count == 1 ? " line" : " lines") +
                         " dropped while its reader was not reading.");
}

void WriteLog(Program& p, const std::string& lines) {
  if (lines.empty() || p.desk.signal_log == nullptr) return;
  try {
    FollowLogName(p);
    const std::string bytes = p.desk.log_header_due ? SignalLogHeader() + lines : lines;
    const bool taken = p.desk.signal_log->TryAppend(bytes);
    if (taken) p.desk.log_header_due = false;
    CountDropped(p, lines, taken);
  } catch (const FileError& error) {
    p.desk.signal_log = nullptr;
    TellOnPromptRow(p, " Signal log stopped: " + error.reason() + " (error " +
                           std::to_string(error.number()) + ").");
  }
}

}  // namespace

std::int64_t DialHz(const Program& program) { return FrequencyHz(program.live); }

// The lookup uses the stored values, so what UpdateStationStrip compares later is what the rows
// were made from. The minute is turned back into milliseconds at its start: 125,000 ms is minute
// 2, looked up as 120,000.
void DrawStationStrip(Program& p) {
  ListenersDesk& d = p.desk;
  if (d.schedule == nullptr) return;
  d.strip_hz = DialHz(p);
  d.strip_mode = p.live.mode_name;
  d.strip_minute = MinuteNow(p);
  const std::int64_t tolerance = ToleranceHz(d.strip_mode);
  const StationLookup found =
      LookUpStations(*d.schedule, d.strip_hz, tolerance, UtcMinuteOf(d.strip_minute * 60'000));
  WriteStrip(p, StationStripRows(found, tolerance, kStripWidth));
  d.strip_shown = true;
}

void UpdateStationStrip(Program& p) {
  ListenersDesk& d = p.desk;
  if (d.schedule == nullptr) return;
  // Looked at only at the command wait: its message's pause would hold up a
  // sweep's step.
  if (d.schedule_source != nullptr && p.remote.at_command_wait) {
    if (const std::optional<std::string> told =
            d.schedule_source->Refresh(p.console.clock().MonotonicMs())) {
      d.schedule = &d.schedule_source->schedule();
      DrawStationStrip(p);
      TellOnPromptRow(p, *told);
      return;
    }
  }
  if (d.strip_shown && d.strip_hz == DialHz(p) && d.strip_mode == p.live.mode_name &&
      d.strip_minute == MinuteNow(p)) {
    return;
  }
  DrawStationStrip(p);
}

void HideStationStrip(Program& p) {
  if (!p.desk.strip_shown) return;
  StripRows blank;
  for (std::string& row : blank) row = std::string(kStripWidth, ' ');
  WriteStrip(p, blank);
  p.desk.strip_shown = false;
}

void TellDeskStartMessage(Program& p) {
  if (p.desk.start_message.empty()) return;
  const std::string message = std::move(p.desk.start_message);
  // A moved-from string has no guaranteed content; clearing it makes the empty check above hold on
  // the next call.
  p.desk.start_message.clear();
  TellOnPromptRow(p, message);
}

LogSetup SetUpNow(const Program& p) {
  return {DialHz(p),
          p.live.mode_name,
          static_cast<int>(FilterBandwidth(p.live.filter)),
          p.live.agc_name,
          p.vfos.active,
          MemoryNameHere(p)};
}

void LogSignalReading(Program& p, float value, float shown_db) {
  ListenersDesk& d = p.desk;
  if (d.signal_log == nullptr && d.logbook == nullptr) return;
  const LogSetup setup = SetUpNow(p);
  if (d.logbook != nullptr) d.last_reading = DeskReading{setup, value, shown_db};
  if (d.signal_log == nullptr) return;
  const LogReading reading{d.utc->UnixMs(), value, shown_db,
                           d.strength_scale.Dbm(value, setup.hz)};
  WriteLog(p, d.log_interval.Add(setup, reading, p.console.clock().MonotonicMs()));
}

void FinishSignalLog(Program& p) {
  if (p.desk.signal_log == nullptr) return;
  const std::string line = p.desk.log_interval.Finish();
  if (line.empty()) return;
  // The run is ending: a failure now has no prompt row to be told on.
  try {
    const NameCheck found = p.desk.signal_log->FollowName();
    if (found != NameCheck::kSameFile) p.desk.log_header_due = found == NameCheck::kReopenedEmpty;
    p.desk.signal_log->TryAppend(p.desk.log_header_due ? SignalLogHeader() + line : line);
  } catch (const FileError&) {
  }
}

}  // namespace korvanta
