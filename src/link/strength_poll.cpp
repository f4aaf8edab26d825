#include "link/strength_poll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/run_time_error.h"

namespace korvanta {
namespace {

// Waits for query `query`'s reply. Bytes that came but hold none once the
// line has gone quiet are the "answer without X": the queries still owed
// are given up.
void WaitForReply(RadioLink& link, std::uint64_t query) {
  ReplyLedger& ledger = link.ledger();
  Clock& clock = link.clock();
  const std::int64_t deadline = clock.MonotonicMs() + link.timings().reply_bound_ms;
  bool arrived = false;
  std::int64_t last_arrival = clock.MonotonicMs();
  for (;;) {
    const std::string bytes = link.ReadAllWaiting();
    if (!bytes.empty()) {
      ledger.Feed(bytes);
      arrived = true;
      last_arrival = clock.MonotonicMs();
    }
    if (ledger.Answered(query)) return;
    const std::int64_t now = clock.MonotonicMs();
    if (arrived || ledger.InDoubt() || ledger.Unparsed() > 0) {
      // Quiet: nothing for a while since the query reached the receiver.
      const std::int64_t quiet_at =
          std::max(last_arrival, now + link.MsUntilDrained()) + link.timings().quiet_ms;
      if (now >= quiet_at || now >= deadline) {
        ledger.GiveUpOutstanding();
        return;
      }
      link.WaitForBytes(0, std::min(quiet_at, deadline) - now);
      continue;
    }
    if (now >= deadline) throw RunTimeError(ErrorNumber::kDeviceTimeout, "receiver did not answer");
    link.WaitForBytes(0, deadline - now);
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

std::optional<StrengthReading> PollStrength(RadioLink& link) {
  if (!link.ReceiverKnown()) return std::nullopt;
  ReplyLedger& ledger = link.ledger();
  if (ledger.InDoubt()) {
    // Which reply answers which query is no longer known: the line is
    // emptied until quiet, and the count starts again with this query.
    link.DrainUntilQuiet();
    ledger.Restart();
  }
  // What came since the last query (the answers to a resend's second CRs,
  // a late reply) is counted before this query's reply is looked for.
  ledger.Feed(link.ReadAllWaiting());
  const std::int64_t sent_at = link.clock().MonotonicMs();
  link.SendLine("X\r");
  const std::uint64_t query = ledger.QuerySent(link.setup());
  link.CountedDelay();
  WaitForReply(link, query);
  // A poll takes at least the reply floor: at 1200 bit/s the query and its
  // reply take longer anyway, and a line that answers at once (a simulator
  // without pacing) is not asked in a busy loop.
  link.clock().SleepMs(sent_at + link.timings().reply_floor_ms - link.clock().MonotonicMs());
  std::optional<StrengthReading> own;
  for (const StrengthReading& reading : ledger.TakeReadings()) {
    if (reading.query == query) own = reading;
  }
  return own;
}

}  // namespace korvanta
