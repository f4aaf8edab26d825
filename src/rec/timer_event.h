#pragma once
// One event of the operator's timer file, as read.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "desk/schedule_entry.h"

namespace korvanta::rec {

enum class TuneKind { kFrequency, kMemory, kStation };

// What the receiver tunes: a timer outside it would fail only at its time.
inline constexpr std::int64_t kLowestTunedHz = 100'000;
inline constexpr std::int64_t kHighestTunedHz = 30'000'000;

struct TimerTune {
  TuneKind kind = TuneKind::kFrequency;
  std::int64_t hz = 0;
  std::string mode;      // AM, USB, LSB, CW; empty keeps the receiver's
  int filter_hz = 0;     // 0 keeps the receiver's
  int memory = 0;        // 1-99 for kMemory
  std::string station;   // for kStation: every airing of it in the schedule
};

// An airing taken from a schedule line starts on the days the line gives
// (weekdays, week of the month, one date, validity dates), within the UTC
// days its dates stand for, less the days another airing has the receiver.
struct AiringDays {
  ScheduleEntry line;
  std::int64_t first_day = std::numeric_limits<std::int64_t>::min();  // days since 1970-01-01
  std::int64_t last_day = std::numeric_limits<std::int64_t>::max();
  std::vector<std::int64_t> skipped;  // ascending
};

struct TimerEvent {
  std::string name;
  int line = 0;  // in the timer file, from 1
  // Days in the schedule's forms (bit 0 = Monday), or one date.
  std::uint8_t weekdays = 0x7F;
  std::optional<std::int64_t> date;  // days since 1970-01-01
  std::optional<AiringDays> schedule;  // set instead, for an airing
  std::int64_t start_s = 0;          // UTC second of the day it starts on
  std::int64_t duration_s = 0;       // > 0
  TimerTune tune;
  bool record = true;  // false: listen only (tune, no file)
  std::int64_t lead_s = 20;  // tuned this long before the start
  std::int64_t pre_s = 15;   // recording from this long before the start
  std::int64_t post_s = 15;  // to this long after the end
};

}  // namespace korvanta::rec
