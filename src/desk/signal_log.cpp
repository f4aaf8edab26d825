#include "desk/signal_log.h"

#include <cmath>

#include "base/picture_text.h"
#include "desk/s_units.h"
#include "desk/utc_time.h"

namespace korvanta {
namespace {

// Rounds toward minus infinity, for times before 1970 too.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace
namespace {

// A CSV field: quoted only when it must be.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside a quoted field is written twice, as CSV requires.
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string Whole(float value) { return std::to_string(std::llround(static_cast<double>(value))); }

}  // namespace

std::string SignalLogHeader() {
  return "time_utc,frequency_hz,mode,filter_hz,agc,vfo,raw_last,raw_lowest,raw_highest,db_shown,"
         "memory,dbm,s_units\n";
}

std::string SignalLogLine(const LogSetup& setup, const LogReading& last, float lowest,
                          float highest) {
  // The panel's own figure, as its "##.#" picture writes it, without the
  // picture's leading blank.
  std::string db = PictureText("##.#", static_cast<double>(last.shown_db));
  if (!db.empty() && db.front() == ' ') db.erase(0, db.find_first_not_of(' '));
  return IsoUtcText(last.unix_ms) + ',' + std::to_string(setup.hz) + ',' + setup.mode + ',' +
         std::to_string(setup.filter_hz) + ',' + setup.agc + ',' + setup.vfo + ',' +
         Whole(last.raw) + ',' + Whole(lowest) + ',' + Whole(highest) + ',' + db + ',' +
         CsvField(setup.memory) + ',' + DbmText(last.dbm) + ',' + SUnitText(last.dbm) + '\n';
}

std::string SignalLogInterval::Add(const LogSetup& setup, const LogReading& reading,
                                   std::int64_t /*monotonic_ms*/) {
  std::string lines;
  // Intervals follow the clock: one starts at every multiple of the
  // interval of UTC, so an interval of 1 s gives a line each second, stamped
  // with the last reading before the second turned.
  const std::int64_t slot = interval_ms_ > 0 ? FloorDiv(reading.unix_ms, interval_ms_) : 0;
  if (setup_ && (!(*setup_ == setup) || slot != slot_)) lines = Finish();
  if (!setup_) {
    setup_ = setup;
    slot_ = slot;
    lowest_ = highest_ = reading.raw;
  }
  last_ = reading;
  if (reading.raw < lowest_) lowest_ = reading.raw;
  if (reading.raw > highest_) highest_ = reading.raw;
  if (interval_ms_ <= 0) lines += Finish();
  return lines;
}

std::string SignalLogInterval::Finish() {
  if (!setup_) return {};
  std::string line = SignalLogLine(*setup_, last_, lowest_, highest_);
  setup_.reset();
  return line;
}

}  // namespace korvanta
