#include "link/radio_link.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/text_to_number.h"
#include "base/run_time_error.h"
#include "state/receiver_limits.h"

namespace korvanta {

template <typename F>
auto RadioLink::Guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const RunTimeError& error) {
    // A vanished device (an unplugged USB adapter) or a stalled line must be
    // reopened before the next identification can succeed. It is let go at
    // once: the descriptor, the flock and the lock file, so that an adapter
    // plugged back in gets its old name again.
    if (error.kind() == ErrorNumber::kDeviceIoError || error.kind() == ErrorNumber::kDeviceTimeout) {
      channel_failed_ = true;
      line_.Close();
    }
    throw;
  }
}

void RadioLink::Open() {
  Guarded([&] {
    if (line_.IsOpen()) line_.Close();
    line_.Open(path_);
  });
  // At once: a device re-plugged later is told from this one by it.
  if (identity_lookup_) opened_identity_ = identity_lookup_(path_);
  // Bytes taken from the old channel belong to it, not to the new one.
  pending_.clear();
  ledger_.Restart();
  channel_failed_ = false;
}

void RadioLink::Close() {
  line_.Close();
  pending_.clear();
}

std::size_t RadioLink::BytesWaiting() {
  try {
    return pending_.size() + Guarded([&] { return line_.BytesWaiting(); });
  } catch (const RunTimeError&) {
    return pending_.size();
  }
}

const std::string& RadioLink::PeekWaiting() {
  const std::size_t count = Guarded([&] { return line_.BytesWaiting(); });
  if (count > 0) pending_ += Guarded([&] { return line_.Read(count); });
  return pending_;
}

std::string RadioLink::ReadAllWaiting() {
  const std::size_t count = Guarded([&] { return line_.BytesWaiting(); });
  std::string fresh;
  if (count > 0) fresh = Guarded([&] { return line_.Read(count); });
  std::string answer = std::move(pending_);
  pending_.clear();
  answer += fresh;
  return answer;
}

void RadioLink::SendRaw(std::string_view bytes) {
  // Commands are sent whether or not anything listens. Once the device has
  // vanished (an unplugged adapter) nothing can: the bytes are dropped until
  // the channel is opened again, instead of failing every key that sends.
  if (channel_failed_) return;
  try {
    Guarded([&] { line_.Write(bytes); });
    const double now = static_cast<double>(clock_.MonotonicMs());
    line_free_at_ms_ = std::max(line_free_at_ms_, now) + static_cast<double>(bytes.size()) * kLineByteMs;
  } catch (const RunTimeError&) {
    if (!channel_failed_) throw;
    // A write that finds the line gone or stalled (a frozen adapter takes no
    // more bytes) is dropped with the receiver, as for an unplugged adapter.
    // It never ends the run: the next unassigned key reopens and identifies.
    receiver_id_.clear();
  }
}

void RadioLink::SendLine(std::string_view bytes) {
  std::string line(bytes);
  line += '\r';
  SendRaw(line);
}

void RadioLink::CountedDelay() const {
  // The counted passes the delay was calibrated with; they really run.
  volatile int pass = 1;
  while (pass <= delay_count_) {
    const int done = pass;
    pass = done + 1;
  }
}

void RadioLink::ReplyDelay(const std::function<bool(std::string_view)>& answered) {
  CountedDelay();
  // Today's processors run 20000 passes in microseconds, and a 1200 bit/s
  // receiver needs 8.3 ms a byte: the floor waits for its answer. Reading an
  // answer while it still arrives would keep only its first bytes (a receiver
  // id of "VER 10"), so while bytes come in the wait goes on until the answer
  // is whole or the line is quiet.
  const std::int64_t start = clock_.MonotonicMs();
  const std::int64_t floor_end = start + timings_.reply_floor_ms;
  const std::int64_t bound = start + timings_.settle_bound_ms;
  // Nothing is decided before the floor ends, so it is slept through in one
  // wait instead of waking for every byte of the answer.
  const std::size_t before = pending_.size();
  clock_.SleepMs(timings_.reply_floor_ms);
  std::size_t seen = PeekWaiting().size();
  // Bytes that came during the floor are taken as just arrived.
  std::int64_t last_arrival = seen > before ? clock_.MonotonicMs() : start;
  for (;;) {
    const std::int64_t now = clock_.MonotonicMs();
    if (now >= floor_end) {
      if (seen == 0) return;
      if (answered && answered(pending_)) return;
      if (now - last_arrival >= timings_.quiet_ms) {
        // The clock alone cannot tell a quiet line from a panel kept off the
        // processor since its last look: bytes may have come meanwhile.
        if (PeekWaiting().size() == seen) return;
        seen = pending_.size();
        last_arrival = clock_.MonotonicMs();
        continue;
      }
    }
    if (now >= bound) return;
    const std::int64_t until =
        std::min(bound, now < floor_end ? floor_end : last_arrival + timings_.quiet_ms);
    if (WaitForBytes(seen, std::max<std::int64_t>(until - now, 1))) {
      seen = PeekWaiting().size();
      last_arrival = clock_.MonotonicMs();
    }
  }
}

bool RadioLink::WaitForBytes(std::size_t count, std::int64_t timeout_ms) {
  if (pending_.size() > count) return true;
  const std::size_t more = count - pending_.size();
  return Guarded([&] { return line_.WaitForBytes(more, timeout_ms); });
}

std::int64_t RadioLink::MsUntilDrained() {
  const double now = static_cast<double>(clock_.MonotonicMs());
  if (now < line_free_at_ms_) return static_cast<std::int64_t>(std::ceil(line_free_at_ms_ - now));
  const std::size_t queued = line_.IsOpen() ? line_.OutputQueued() : 0;
  if (queued == 0) return 0;
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(static_cast<double>(queued) * kLineByteMs)));
}

void RadioLink::DrainUntilQuiet() {
  const std::int64_t bound = clock_.MonotonicMs() + timings_.drain_bound_ms;
  for (;;) {
    pending_.clear();
    const std::size_t count = Guarded([&] { return line_.BytesWaiting(); });
    if (count > 0) Guarded([&] { return line_.Read(count); });
    const std::int64_t left = bound - clock_.MonotonicMs();
    if (left <= 0) return;
    if (!WaitForBytes(0, std::min(left, timings_.drain_quiet_ms))) return;
  }
}

std::size_t RadioLink::DropLeading(const std::function<std::size_t(std::string_view)>& junk) {
  std::size_t dropped = 0;
  PeekWaiting();
  for (std::size_t n = junk(pending_); n > 0 && n <= pending_.size(); n = junk(pending_)) {
    pending_.erase(0, n);
    dropped += n;
  }
  return dropped;
}

void RadioLink::DiscardPendingLine() {
  if (BytesWaiting() == 0) return;
  const std::int64_t deadline = clock_.MonotonicMs() + timings_.discard_bound_ms;
  std::size_t used = 0;  // bytes of pending_ consumed by the field so far

  // The next byte of the field, waiting (bounded) for it when none is there.
  auto next = [&](bool wait) -> std::optional<char> {
    for (;;) {
      if (used < pending_.size()) return pending_[used];
      PeekWaiting();
      if (used < pending_.size()) return pending_[used];
      if (!wait) return std::nullopt;
      const std::int64_t left = deadline - clock_.MonotonicMs();
      if (left <= 0) return std::nullopt;
      WaitForBytes(pending_.size(), left);
    }
  };
  auto finish = [&] { pending_.erase(0, used); };

  std::optional<char> byte = next(true);
  while (byte && *byte == ' ') {
    ++used;
    byte = next(true);
  }
  if (!byte) return finish();

  if (*byte == '"') {
    ++used;
    for (byte = next(true); byte && *byte != '"'; byte = next(true)) ++used;
    if (!byte) return finish();
    ++used;  // the closing quote ends the field
    // What follows it is taken only when it is already there.
    for (byte = next(false); byte && *byte == ' '; byte = next(false)) ++used;
    if (byte && (*byte == ',' || *byte == '\r')) ++used;
    return finish();
  }

  char previous = '\0';
  for (; byte; byte = next(true)) {
    ++used;
    const char c = *byte;
    if (c == ',' || (c == '\r' && previous != '\n')) break;
    previous = c;
  }
  finish();
}

double RadioLink::RomVersion() const { return RomVersionOf(receiver_id_); }

double RomVersionOf(std::string_view receiver_id) {
  if (receiver_id.size() < 5) return 0.0;
  return TextToNumber(receiver_id.substr(4, 3)) / 100.0;
}

}  // namespace korvanta
