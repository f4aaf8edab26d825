/*
 * Moves bytes between the pty's master and the shared device through two paced queues, one each
 * way. Read only logs and queues the input; Deliver later feeds the device what has come due,
 * queues the answer and writes what the outgoing queue releases. What the pty does not accept
 * stays in unsent_, ahead of anything released later.
 */
#include "line_traffic.h"

#include <unistd.h>

#include <cstdio>

namespace korvanta::sim {

LineTraffic::LineTraffic(bool pace, SharedDevice& shared, ByteLog& log)
    : shared_(shared),
      log_(log),
      in_(pace ? kByteTime1200 : std::chrono::microseconds(0)),
      out_(pace ? kByteTime1200 : std::chrono::microseconds(0)) {}

void LineTraffic::Read(int master) {
  char buffer[4096];
  const ssize_t n = read(master, buffer, sizeof buffer);
  if (n <= 0) return;
  const std::string bytes(buffer, static_cast<std::size_t>(n));
  log_.Bytes("in", bytes);
  in_.Push(bytes, LineClock::now());
}

void LineTraffic::Deliver(int master) { Exchange(in_.TakeDue(LineClock::now()), master); }

void LineTraffic::ReceiveAllNow(int master) {
  const std::string all = in_.TakeAll();
  if (all.empty()) return;
  log_.Event("closed by the program: " + std::to_string(all.size()) + " bytes received at once");
  Exchange(all, master);
}

void LineTraffic::Exchange(const std::string& arrived, int master) {
  const auto now = LineClock::now();
  const SharedDevice::Exchange exchange = shared_.Feed(arrived);
  if (exchange.newly_tuned_mhz) {
    char text[64];
    std::snprintf(text, sizeof text, "tuned %.6f MHz", *exchange.newly_tuned_mhz);
    log_.Event(text);
  }
  // Uses the same instant as TakeDue below, so without pacing an answer leaves in this very call;
  // with pacing its first byte is due 8,333 us later.
  if (master >= 0 && !exchange.answer.empty()) out_.Push(exchange.answer, now);
  unsent_ += out_.TakeDue(now);
  if (master < 0 || unsent_.empty()) return;
  const ssize_t n = write(master, unsent_.data(), unsent_.size());
  if (n > 0) {
    // Only the accepted part is logged and removed, so a short write repeats and loses nothing.
    log_.Bytes("out", unsent_.substr(0, static_cast<std::size_t>(n)));
    unsent_.erase(0, static_cast<std::size_t>(n));
  }
}

void LineTraffic::Send(std::string_view bytes) { out_.Push(bytes, LineClock::now()); }

void LineTraffic::SendAlreadySent(std::string_view bytes) {
  out_.Push(bytes, LineClock::now() - kByteTime1200 * static_cast<int>(bytes.size() + 1));
}

std::optional<LineClock::time_point> LineTraffic::NextDue() const {
  std::optional<LineClock::time_point> next = in_.NextDue();
  // Bytes already due but refused by the pty wait for POLLOUT instead.
  const std::optional<LineClock::time_point> out =
      unsent_.empty() ? out_.NextDue() : std::nullopt;
  if (out && (!next || *out < *next)) next = out;
  return next;
}

void LineTraffic::Clear() {
  in_.Clear();
  out_.Clear();
  unsent_.clear();
}

}  // namespace korvanta::sim
