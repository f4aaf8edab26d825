/*
 * Joins the panel's serial interface to a simulated receiver inside one process. Unpaced, Write
 * feeds the receiver at once and its answer lands in incoming_. Paced, Write only queues bytes
 * with due times; Carry later hands the due ones to the receiver, queues its answers and releases
 * those due into incoming_. No thread does this: reads, writes and waits run Carry themselves, and
 * WaitForBytes sleeps the clock from one due time to the next.
 */
#include "in_process_port.h"

#include <algorithm>
#include <cmath>

#include "base/run_time_error.h"

namespace korvanta::sim {
namespace {

constexpr double kByteMs = 10.0 * 1000.0 / 1200.0;

}  // namespace

// Only a reference to the clock is kept, so the clock must outlive the port.
InProcessPort::InProcessPort(Clock& clock, DeviceOptions options)
    : clock_(clock), device_(std::move(options)) {}

void InProcessPort::Open(const std::string& path) {
  if (open_) Close();
  if (fail_open) throw RunTimeError(ErrorNumber::kFileNotFound, path + ": No such file or directory");
  open_ = true;
  ++opens;
}

void InProcessPort::Close() {
  if (!open_) return;
  open_ = false;
  ++closes;
}

void InProcessPort::Write(std::string_view bytes) {
  if (!open_) throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: channel not open");
  // A vanished adapter fails writes too, as the real port does (EIO).
  if (unplugged) throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: device disconnected");
  written_.append(bytes);
  if (!paced_) {
    // What the receiver answers is waiting at once.
    FeedDevice(bytes, static_cast<double>(clock_.MonotonicMs()));
    return;
  }
  Carry();
  for (const char byte : bytes) {
    // A byte starts when the one before it is through, or now on an idle line: three bytes written
    // at 1000 ms are then due at about 1008.3, 1016.7 and 1025.
    to_device_free_ms_ =
        std::max(to_device_free_ms_, static_cast<double>(clock_.MonotonicMs())) + kByteMs;
    to_device_.push_back({byte, to_device_free_ms_});
  }
}

void InProcessPort::FeedDevice(std::string_view bytes, double at_ms) {
  for (const char byte : bytes) {
    // Bytes go in singly so that a rise in the query count belongs to this byte, and the state
    // copied below is the one the query met, even if later bytes of the same write change it.
    const int queries = device_.state().strength_queries;
    const std::string answer = device_.Feed(std::string_view(&byte, 1));
    if (device_.state().strength_queries != queries && answer.size() >= 3 && answer[0] == 'X') {
      const DeviceState& state = device_.state();
      answered_.push_back({state.tuned_mhz, state.mode, state.filter, state.agc,
                           static_cast<unsigned char>(answer[1]) * 128 +
                               static_cast<unsigned char>(answer[2])});
    }
    if (!paced_) {
      incoming_ += answer;
      continue;
    }
    for (const char out : answer) {
      // Timed from the command byte's arrival, not from when Carry happened to run, so a late call
      // does not delay the answer.
      to_panel_free_ms_ = std::max(to_panel_free_ms_, at_ms) + kByteMs;
      to_panel_.push_back({out, to_panel_free_ms_});
    }
  }
}

void InProcessPort::Carry() {
  const auto now = static_cast<double>(clock_.MonotonicMs());
  // Commands go first: an answer they queue may itself be due by now, and the second loop then
  // releases it.
  while (!to_device_.empty() && to_device_.front().due_ms <= now) {
    const TimedByte arrived = to_device_.front();
    to_device_.pop_front();
    FeedDevice(std::string_view(&arrived.byte, 1), arrived.due_ms);
  }
  while (!to_panel_.empty() && to_panel_.front().due_ms <= now) {
    incoming_ += to_panel_.front().byte;
    to_panel_.pop_front();
  }
}

double InProcessPort::NextDueMs() const {
  double next = -1;
  if (!to_device_.empty()) next = to_device_.front().due_ms;
  if (!to_panel_.empty() && (next < 0 || to_panel_.front().due_ms < next)) next = to_panel_.front().due_ms;
  return next;
}

std::size_t InProcessPort::OutputQueued() {
  Carry();
  return to_device_.size();
}

std::size_t InProcessPort::BytesWaiting() {
  if (!open_ || unplugged) return 0;
  Carry();
  return incoming_.size();
}

std::string InProcessPort::Read(std::size_t count) {
  if (unplugged) throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: device disconnected");
  // Fails one read only; the waiting bytes stay for the next.
  if (line_error_on_read) {
    line_error_on_read = false;
    throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: framing error");
  }
  if (!open_) return {};
  Carry();
  std::string bytes = incoming_.substr(0, count);
  incoming_.erase(0, bytes.size());
  return bytes;
}

bool InProcessPort::WaitForBytes(std::size_t count, std::int64_t timeout_ms) {
  if (unplugged) throw RunTimeError(ErrorNumber::kDeviceIoError, "sim-port: device disconnected");
  Carry();
  // More than `count` bytes are needed: with 0, one is enough.
  if (open_ && incoming_.size() > count) return true;
  // Paced, the clock moves on to each byte as the line carries it.
  const std::int64_t end = clock_.MonotonicMs() + std::max<std::int64_t>(timeout_ms, 0);
  while (paced_ && open_ && NextDueMs() >= 0) {
    // Rounded up to the clock's whole milliseconds: a byte due at 1008.3 has not arrived at 1008,
    // so the sleep runs to 1009.
    const auto due = static_cast<std::int64_t>(std::ceil(NextDueMs()));
    if (due > end) break;
    clock_.SleepMs(due - clock_.MonotonicMs());
    Carry();
    if (incoming_.size() > count) return true;
  }
  // Nothing more can arrive on its own: the rest of the bound passes.
  if (end > clock_.MonotonicMs()) clock_.SleepMs(end - clock_.MonotonicMs());
  return false;
}

std::string InProcessPort::TakeWritten() {
  std::string taken;
  taken.swap(written_);
  return taken;
}

}  // namespace korvanta::sim
