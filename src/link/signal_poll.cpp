/*
 * Polls the receiver's signal strength and shows it on two lines of the panel. PollSignalStrength
 * drops one leftover field, sends the query, waits in two stages and takes the bytes in;
 * StrengthValue and StrengthDb turn them into a level, and DrawLines paints that as a number and a
 * bar. With no known receiver, or an answer without an "X", the screen stays as it was, and a
 * time-out leaves by exception before anything is drawn.
 */
#include "link/signal_poll.h"

#include <cmath>
#include <string>

#include "console/number_text.h"
#include "console/program.h"
#include "console/run_time_error.h"
#include "state/tables.h"

namespace korvanta {
namespace {

constexpr std::size_t kShortestAnswer = 5;

// Waits until the answer is there: more than four bytes, or a whole reply
// from a receiver that does not answer the second carriage return.
void WaitForAnswer(RadioLink& link) {
  // Set once, before the loop, so bytes that trickle in cannot stretch the wait.
  const std::int64_t deadline = link.clock().MonotonicMs() + link.timings().reply_bound_ms;
  for (;;) {
    const std::size_t waiting = link.BytesWaiting();
    if (waiting >= kShortestAnswer) return;
    if (HoldsCompleteReply(link.PeekWaiting())) return;
    const std::int64_t left = deadline - link.clock().MonotonicMs();
    if (left <= 0) throw RunTimeError(kDeviceTimeout, "receiver did not answer");
    link.WaitForBytes(waiting, left);
  }
}

void DrawLines(Program& program, float db, float bar) {
  Console& c = program.console;
  const LiveSettings& live = program.live;
  c.PlaceCursor(kPromptRow, kPromptColumn);
  // Wipes the last number and bar; the longest bar, about 35 signs from column offset 8, stays
  // inside these 60 blanks.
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

std::optional<float> StrengthValue(std::string_view answer) {
  const std::size_t x = answer.find('X');
  if (x == std::string_view::npos) return std::nullopt;
  const std::string_view after = answer.substr(x + 1, 2);
  float value = 0;
  if (!after.empty()) {
    const auto first = static_cast<unsigned char>(after.front());
    const auto second = static_cast<unsigned char>(after.back());
    // Bytes 2 and 10 give 2 x 128 + 10 = 266; read as unsigned, so a byte above 127 does not count
    // as negative.
    value = static_cast<float>(first * 128 + second);
  }
  return value;
}

float StrengthDb(float value) {
  if (value > 0) {
    return static_cast<float>(20 * std::log(static_cast<double>(value)) / std::log(10.0));
  }
  return 0.1f;
}

bool HoldsCompleteReply(std::string_view bytes) {
  // A data byte can itself be "X", so a miss moves on to the next one: in "XaX12\r" the "X" at 0
  // fails and the one at 2 fits.
  for (std::size_t x = bytes.find('X'); x != std::string_view::npos; x = bytes.find('X', x + 1)) {
    if (x + 3 < bytes.size() && bytes[x + 3] == '\r') return true;
  }
  return false;
}

void PollSignalStrength(Program& program) {
  RadioLink& link = program.link;
  if (!link.ReceiverKnown()) return;
  link.DiscardPendingLine();
  link.SendLine("X\r");
  link.ReplyDelay(HoldsCompleteReply);
  WaitForAnswer(link);
  const std::string answer = link.ReadAllWaiting();
  const std::optional<float> value = StrengthValue(answer);
  if (!value) return;
  const float db = StrengthDb(*value);
  float bar = static_cast<float>(static_cast<double>(db) / 2 - 10);
  // 266 is about 48.5 dB, a bar of 14.2; below 20 dB the result is negative, which DrawLines would
  // cast to a huge unsigned length.
  if (bar < 0) bar = 0;
  DrawLines(program, db, bar);
}

}  // namespace korvanta
