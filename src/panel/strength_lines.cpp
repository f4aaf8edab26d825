#include "panel/strength_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/whole_number.h"
#include "link/strength_poll.h"
#include "panel/listeners_desk.h"
#include "panel/program.h"
#include "state/tables.h"

namespace korvanta {
namespace {

void DrawLines(const Program& program, float db, float bar) {
  Console& c = program.console;
  const LiveSettings& live = program.live;
  c.PlaceCursor(kPromptRow, kPromptColumn);
  c.WriteText(std::string(60, ' '), Ending::LineEnd);
  c.PlaceCursor(kPromptRow, kPromptColumn + 2);
  c.WritePicture("##.#", static_cast<float>(std::fabs(static_cast<double>(db) - 5)),
                 Ending::LineEnd);
  c.PlaceCursor(kPromptRow, kPromptColumn + 8);
  const int length = WholeNumber(bar);
  c.WriteText(std::string(static_cast<std::size_t>(length), '='), Ending::LineEnd);

  c.PlaceCursor(kPromptRow - 2, kPromptColumn);
  c.WriteText(c.TimeOfDayText(), Ending::LineEnd);
  c.PlaceCursor(kPromptRow - 2, kPromptColumn + 10);
  c.WriteText(live.mode_name, Ending::LineEnd);
  c.PlaceCursor(kPromptRow - 2, kPromptColumn + 14);
  c.WriteNumber(FilterBandwidth(live.filter), Ending::LineEnd);
  c.PlaceCursor(kPromptRow - 2, kPromptColumn + 22);
  c.WriteText(std::string("VFO ") + program.vfos.active, Ending::LineEnd);
  c.PlaceCursor(kPromptRow - 2, kPromptColumn + 30);
  c.WriteText(live.agc_name, Ending::LineEnd);
  c.PlaceCursor(kPromptRow, kPromptColumn);
}

// One poll; the reading when it belongs to the set-up on the receiver now,
// taken for the network and the signal log.
std::optional<float> TakeReading(Program& program) {
  const std::optional<StrengthReading> reading = PollStrength(program.link);
  if (!reading) return std::nullopt;
  // A reading asked for before the last setting command went out was
  // measured under the set-up before it: it is dropped as an answer without
  // "X" is, and the lines keep what they showed.
  if (reading->setup != program.link.setup()) return std::nullopt;
  RemoteSide& remote = program.remote;
  remote.last_strength = reading->value;
  remote.last_strength_setup = reading->setup;
  // Every set carried out so far had reached the receiver before it measured.
  remote.strength_fresh_through = std::max(remote.strength_fresh_through, remote.sets_clear_through);
  const float db = StrengthDb(reading->value);
  LogSignalReading(program, reading->value, static_cast<float>(std::fabs(static_cast<double>(db) - 5)));
  return reading->value;
}

}  // namespace

void PollForSignalLog(Program& program) {
  if (program.desk.signal_log == nullptr) return;
  TakeReading(program);
}

void PollSignalStrength(Program& program) {
  const std::optional<float> value = TakeReading(program);
  if (!value) return;
  const float db = StrengthDb(*value);
  float bar = static_cast<float>(static_cast<double>(db) / 2 - 10);
  if (bar < 0) bar = 0;
  DrawLines(program, db, bar);
}

}  // namespace korvanta
