/*
 * Passes calls on to the wrapped port and records their outcome in the trace file. Opening,
 * writing, reading, counting and waiting run through Traced, which logs a failure and rethrows it,
 * so callers see the same exceptions as without tracing. Successes are logged only after the port
 * has returned, and a successful count or wait leaves no line.
 */
#include "platform/serial/tracing_serial_line.h"

#include <exception>

#include "base/run_time_error.h"

namespace korvanta {

template <typename Call>
auto TracingSerialLine::Traced(std::string_view what, Call call) -> decltype(call()) {
  try {
    return call();
  } catch (const RunTimeError& failure) {
    Event(std::string(what) + " failed: error " + std::to_string(failure.number()) + " " +
          failure.what());
    throw;
  } catch (const std::exception& failure) {
    Event(std::string(what) + " failed: " + failure.what());
    throw;
  }
}

void TracingSerialLine::Event(const std::string& text) {
  trace_.Append(TraceEventLine(now_us_(), text));
}

void TracingSerialLine::Open(const std::string& path) {
  Traced("open " + path, [&] { port_.Open(path); });
  Event("open " + path);
}

void TracingSerialLine::Close() {
  // Asked before closing, since the answer is lost afterwards; closing a port that was not open
  // leaves no event.
  const bool was_open = port_.IsOpen();
  port_.Close();
  if (was_open) Event("close");
}

void TracingSerialLine::Write(std::string_view bytes) {
  // Traced once the port has taken them, so the line shows what went out.
  Traced("write", [&] { port_.Write(bytes); });
  if (!bytes.empty()) trace_.Append(TraceBytesLine(now_us_(), "out", bytes));
}

std::size_t TracingSerialLine::BytesWaiting() {
  return Traced("count", [&] { return port_.BytesWaiting(); });
}

std::string TracingSerialLine::Read(std::size_t count) {
  std::string bytes = Traced("read", [&] { return port_.Read(count); });
  // An empty read leaves no line; bytes 0x41 0x0D are traced as "in 41 0D".
  if (!bytes.empty()) trace_.Append(TraceBytesLine(now_us_(), "in", bytes));
  return bytes;
}

bool TracingSerialLine::WaitForBytes(std::size_t count, std::int64_t timeout_ms) {
  return Traced("wait", [&] { return port_.WaitForBytes(count, timeout_ms); });
}

}  // namespace korvanta
