#pragma once
// The signal log: CSV lines of the strength readings over intervals, with
// the receiver's set-up they were taken at.
#include <cstdint>
#include <optional>
#include <string>

namespace korvanta {

// What a reading was taken at. Two readings at different set-ups never share
// a line.
struct LogSetup {
  std::int64_t hz = 0;  // the dial frequency
  std::string mode;     // "AM", "USB", "LSB", "CW"
  int filter_hz = 0;
  std::string agc;      // "SLOW", "MEDIUM", "FAST"
  char vfo = 'A';
  std::string memory;   // UTF-8; empty when the frequency is no memory's

  bool operator==(const LogSetup&) const = default;
};

struct LogReading {
  std::int64_t unix_ms = 0;  // UTC
  float raw = 0;             // the strength value, 0-32895
  float shown_db = 0;        // the number the panel shows for it
  double dbm = 0;            // the reading through the calibration table
};

// The header line, with its line end.
std::string SignalLogHeader();

// One line, with its line end: the time of the last reading, the set-up,
// the last, lowest and highest raw value, the shown dB of the last, the
// memory's name, and the last reading's dBm and S-units.
std::string SignalLogLine(const LogSetup& setup, const LogReading& last, float lowest,
                          float highest);

// Gathers readings into intervals of the UTC clock (each starts at a
// multiple of the interval; the readings' times decide); 0 makes every
// reading its own line.
class SignalLogInterval {
 public:
  explicit SignalLogInterval(std::int64_t interval_ms) : interval_ms_(interval_ms) {}

  // Takes a reading; returns the lines it completes: the open interval's when
  // the set-up changed or the reading falls in a later interval (the reading
  // then opens the next), and with an interval of 0 its own.
  std::string Add(const LogSetup& setup, const LogReading& reading, std::int64_t monotonic_ms);
  // The open interval's line, if any (at the end of a run).
  std::string Finish();

 private:
  std::int64_t interval_ms_;
  std::optional<LogSetup> setup_;
  LogReading last_;
  float lowest_ = 0;
  float highest_ = 0;
  std::int64_t slot_ = 0;  // the open interval: its start / interval
};

}  // namespace korvanta
