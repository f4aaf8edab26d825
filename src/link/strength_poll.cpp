#include "link/strength_poll.h"

#include <cmath>
#include <string>

#include "base/run_time_error.h"

namespace korvanta {
namespace {

constexpr std::size_t kShortestAnswer = 5;

// Waits until the answer is there: more than four bytes, or a whole reply
// from a receiver that does not answer the second carriage return.
void WaitForAnswer(RadioLink& link) {
  const std::int64_t deadline = link.clock().MonotonicMs() + link.timings().reply_bound_ms;
  auto whole = [](std::string_view bytes) {
    return bytes.size() >= kShortestAnswer || HoldsCompleteReply(bytes);
  };
  // The reply wait has often taken the whole answer in already.
  if (whole(link.Taken())) return;
  for (;;) {
    // One look at the line serves both tests.
    const std::string& waiting = link.PeekWaiting();
    if (whole(waiting)) return;
    const std::int64_t left = deadline - link.clock().MonotonicMs();
    if (left <= 0) throw RunTimeError(ErrorNumber::kDeviceTimeout, "receiver did not answer");
    link.WaitForBytes(waiting.size(), left);
  }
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
  for (std::size_t x = bytes.find('X'); x != std::string_view::npos; x = bytes.find('X', x + 1)) {
    if (x + 3 < bytes.size() && bytes[x + 3] == '\r') return true;
  }
  return false;
}

std::optional<float> PollStrength(RadioLink& link) {
  if (!link.ReceiverKnown()) return std::nullopt;
  link.DiscardPendingLine();
  link.SendLine("X\r");
  link.ReplyDelay(HoldsCompleteReply);
  WaitForAnswer(link);
  return StrengthValue(link.ReadAllWaiting());
}

}  // namespace korvanta
