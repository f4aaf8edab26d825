#include "panel/strength_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/whole_number.h"
#include "link/strength_poll.h"
#include "panel/listeners_desk.h"
#include "panel/program.h"
#include "state/receiver_limits.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// A strength reply and the receiver's answer to the query's second carriage
// return: six bytes on the line.
constexpr std::int64_t kLongestReplyMs = 6 * kLineBitsPerByte * 1000 / kLineBitsPerSecond;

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

}  // namespace

void PollSignalStrength(Program& program) {
  // A reading belongs to the sets that had left the line, and whose earlier
  // queries' answers had ended, before this query went out; a set carried
  // out while it waits counts for a later poll.
  RemoteSide& remote = program.remote;
  const bool clear = program.link.clock().MonotonicMs() >= remote.sets_clear_at_ms + kLongestReplyMs;
  const std::uint64_t settled = clear ? remote.sets_clear_through : remote.strength_fresh_through;
  const std::optional<float> value = PollStrength(program.link);
  if (!value) return;
  remote.last_strength = value;
  remote.strength_fresh_through = std::max(remote.strength_fresh_through, settled);
  const float db = StrengthDb(*value);
  LogSignalReading(program, *value, static_cast<float>(std::fabs(static_cast<double>(db) - 5)));
  float bar = static_cast<float>(static_cast<double>(db) / 2 - 10);
  if (bar < 0) bar = 0;
  DrawLines(program, db, bar);
}

}  // namespace korvanta
