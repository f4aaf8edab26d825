#pragma once
// A serial port that writes every byte passing through it, both ways, to a
// trace file (korvanta --trace), for an operator who debugs a cable. The
// port it wraps does the work; failures are traced as events and passed on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/serial/trace_file.h"
#include "seams/serial_line.h"

namespace korvanta {

class TracingSerialLine : public SerialLine {
 public:
  TracingSerialLine(SerialLine& port, TraceFile& trace,
                    std::function<std::int64_t()> now_us = MonotonicMicroseconds)
      : port_(port), trace_(trace), now_us_(std::move(now_us)) {}

  void Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override { return port_.IsOpen(); }
  void Write(std::string_view bytes) override;
  std::size_t BytesWaiting() override;
  std::string Read(std::size_t count) override;
  bool WaitForBytes(std::size_t count, std::int64_t timeout_ms) override;
  std::size_t OutputQueued() override { return port_.OutputQueued(); }

 private:
  // Runs `call`; a failure is traced, then thrown on.
  template <typename Call>
  auto Traced(std::string_view what, Call call) -> decltype(call());
  void Event(const std::string& text);

  SerialLine& port_;
  TraceFile& trace_;
  std::function<std::int64_t()> now_us_;
};

}  // namespace korvanta
