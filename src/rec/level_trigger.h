#pragma once
// When a level says "something is on": open after `confirm` readings in a
// row at or above `open`, close once every reading for `hang_ms` has been
// below open - hysteresis. The rf trigger feeds it fresh strength readings
// (dB relative to S9), the af trigger the audio level of each block (dBFS).
#include <cstdint>
#include <optional>

namespace korvanta::rec {

struct TriggerSettings {
  double open = 0;
  int confirm = 2;
  std::int64_t hang_ms = 3000;
  double hysteresis = 3;
};

enum class TriggerChange { kNone, kOpened, kClosed };

class LevelTrigger {
 public:
  explicit LevelTrigger(const TriggerSettings& settings) : s_(settings) {}

  TriggerChange Feed(double level, std::int64_t at_ms);
  // Forget every reading: after a retune the old frequency's readings say
  // nothing about the new one. An open trigger stays open.
  void Forget();
  bool IsOpen() const { return open_; }
  // When the first of the readings that opened it was measured.
  std::int64_t OnsetMs() const { return onset_ms_; }

 private:
  TriggerSettings s_;
  bool open_ = false;
  int run_ = 0;                             // readings in a row at or above open
  std::int64_t onset_ms_ = 0;               // the first of them
  std::optional<std::int64_t> below_since_;  // first reading below the closing level
};

}  // namespace korvanta::rec
