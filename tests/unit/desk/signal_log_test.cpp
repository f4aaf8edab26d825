// The signal log's lines and intervals, and the correction's text.
#include <gtest/gtest.h>

#include <string>

#include "desk/frequency_correction_text.h"
#include "desk/signal_log.h"

namespace korvanta {
namespace {

// Checks the exact text of the signal log and the parsing of frequency corrections. Each log test
// feeds readings to a SignalLogInterval in time order. Add returns the line it has just closed, or
// an empty string while the interval is still open, so every call's result is compared. Finish
// hands out whatever line is left open. Stamps are written as milliseconds after k2024, which
// makes the expected times easy to work out.
constexpr std::int64_t k2024 = 1704067200000;  // 2024-01-01T00:00:00Z

// The empty last field is the memory name, which is why the expected lines have two commas in a
// row before the dBm.
LogSetup Usb() { return {14200000, "USB", 2400, "MEDIUM", 'A', ""}; }

TEST(SignalLog, HeaderAndOneLine) {
  EXPECT_EQ(SignalLogHeader(),
            "time_utc,frequency_hz,mode,filter_hz,agc,vfo,raw_last,raw_lowest,raw_highest,"
            "db_shown,memory,dbm,s_units\n");
  // 3723456 ms is 1 h (3600000) + 2 min (120000) + 3.456 s. The last two arguments are the
  // interval's lowest and highest raw.
  EXPECT_EQ(SignalLogLine(Usb(), {k2024 + 3723456, 100, 35.0f, -87.0}, 50, 120),
            "2024-01-01T01:02:03.456Z,14200000,USB,2400,MEDIUM,A,100,50,120,35.0,,-87.0,S6\n");
  LogSetup memory = {9580000, "AM", 8000, "SLOW", 'B', "Radio Australia"};
  EXPECT_EQ(SignalLogLine(memory, {k2024, 0, 4.9f, -127.0}, 0, 32895),
            "2024-01-01T00:00:00.000Z,9580000,AM,8000,SLOW,B,0,0,32895,4.9,Radio Australia,"
            "-127.0,S0\n");
  memory.memory = "Say \"hi\", then";
  // A name holding a comma or quote is quoted, with inner quotes doubled. -36.66 dBm is 36.34 dB
  // over S9, hence S9+36.
  EXPECT_EQ(SignalLogLine(memory, {k2024, 32895, 85.3f, -36.66}, 32895, 32895),
            "2024-01-01T00:00:00.000Z,9580000,AM,8000,SLOW,B,32895,32895,32895,85.3,"
            "\"Say \"\"hi\"\", then\",-36.7,S9+36\n");
}

// Intervals follow the clock's seconds: the reading at 1.000 s opens the
// next one, so the line of the first second has the readings before it,
// stamped with the last of them.
TEST(SignalLog, IntervalGathersReadingsAndASetUpChangeClosesIt) {
  SignalLogInterval log(1000);
  EXPECT_EQ(log.Add(Usb(), {k2024 + 0, 300, 44.5f, -77.5}, 5000), "");
  EXPECT_EQ(log.Add(Usb(), {k2024 + 400, 100, 35.0f, -87.0}, 5400), "");
  EXPECT_EQ(log.Add(Usb(), {k2024 + 800, 900, 54.1f, -67.9}, 5800), "");
  // The 200 that closes this line is not in it: lowest 100 and highest 900 come from the three
  // earlier readings.
  EXPECT_EQ(log.Add(Usb(), {k2024 + 1000, 200, 41.0f, -81.0}, 6000),
            "2024-01-01T00:00:00.800Z,14200000,USB,2400,MEDIUM,A,900,100,900,54.1,,-67.9,S9+5\n");
  // The frequency moves before the second is over.
  EXPECT_EQ(log.Add(Usb(), {k2024 + 1100, 10, 15.0f, -107.0}, 6100), "");
  LogSetup moved = Usb();
  moved.hz = 14201000;
  // The old set-up's line covers raw 200 and 10. The reading of 20 belongs to the new frequency
  // and opens its line.
  EXPECT_EQ(log.Add(moved, {k2024 + 1200, 20, 21.0f, -101.0}, 6200),
            "2024-01-01T00:00:01.100Z,14200000,USB,2400,MEDIUM,A,10,10,200,15.0,,-107.0,S3\n");
  // Seconds without a reading write nothing; the next reading closes the
  // open line whatever second it falls in.
  EXPECT_EQ(log.Add(moved, {k2024 + 1999, 30, 21.0f, -101.0}, 6999), "");
  EXPECT_EQ(log.Add(moved, {k2024 + 5500, 40, 21.0f, -101.0}, 10500),
            "2024-01-01T00:00:01.999Z,14201000,USB,2400,MEDIUM,A,30,20,30,21.0,,-101.0,S4\n");
  EXPECT_EQ(log.Finish(),
            "2024-01-01T00:00:05.500Z,14201000,USB,2400,MEDIUM,A,40,40,40,21.0,,-101.0,S4\n");
  // The first Finish emptied the interval, so a second writes no duplicate.
  EXPECT_EQ(log.Finish(), "");
}

// Half a second: lines at every half second of the clock.
TEST(SignalLog, FractionsOfASecondFollowTheClockToo) {
  SignalLogInterval log(500);
  EXPECT_EQ(log.Add(Usb(), {k2024 + 450, 1, 5.0f, -127.0}, 0), "");
  EXPECT_EQ(log.Add(Usb(), {k2024 + 510, 2, 5.0f, -127.0}, 60),
            "2024-01-01T00:00:00.450Z,14200000,USB,2400,MEDIUM,A,1,1,1,5.0,,-127.0,S0\n");
  // The boundaries come from the reading's stamp, not the last argument: 549 has passed 500, yet
  // 510 and 999 share one half second.
  EXPECT_EQ(log.Add(Usb(), {k2024 + 999, 3, 5.0f, -127.0}, 549), "");
  EXPECT_EQ(log.Add(Usb(), {k2024 + 1000, 4, 5.0f, -127.0}, 550),
            "2024-01-01T00:00:00.999Z,14200000,USB,2400,MEDIUM,A,3,2,3,5.0,,-127.0,S0\n");
}

TEST(SignalLog, IntervalZeroWritesEveryReading) {
  SignalLogInterval log(0);
  EXPECT_EQ(log.Add(Usb(), {k2024, 1, 5.0f, -127.0}, 0),
            "2024-01-01T00:00:00.000Z,14200000,USB,2400,MEDIUM,A,1,1,1,5.0,,-127.0,S0\n");
  // Raw 1 is not carried over. The dBm is rounded to -121.0, but the S-unit uses -120.98.
  EXPECT_EQ(log.Add(Usb(), {k2024 + 60, 2, 1.0f, -120.98}, 60),
            "2024-01-01T00:00:00.060Z,14200000,USB,2400,MEDIUM,A,2,2,2,1.0,,-121.0,S1\n");
  EXPECT_EQ(log.Finish(), "");
}

TEST(FrequencyCorrection, TextsInHzAndPpm) {
  struct Case {
    const char* text;
    bool valid;
    double hz = 0;
    double ppm = 0;
    // The correction in Hz at 10 MHz, where 1 ppm is 10 Hz: 1.8 ppm gives 18. Both limits, 10000
    // Hz and 100 ppm, are themselves accepted.
    double hz_at_10_mhz = 0;
  } cases[] = {
      {"0", true, 0, 0, 0},
      {"25", true, 25, 0, 25},
      {"-12.5", true, -12.5, 0, -12.5},
      {"+40Hz", true, 40, 0, 40},
      {"1.8ppm", true, 0, 1.8, 18},
      {"-0.7 ppm", true, 0, -0.7, -7},
      {".5", true, 0.5, 0, 0.5},
      {"10000", true, 10000, 0, 10000},
      {"100ppm", true, 0, 100, 1000},
      {"10000.5", false},
      {"101ppm", false},
      {"", false},
      {"ppm", false},
      {"1,5", false},
      {"1.2.3", false},
      {"12kHz", false},
      {"--3", false},
      {" 5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<FrequencyCorrection> parsed = ParseFrequencyCorrection(c.text);
    ASSERT_EQ(parsed.has_value(), c.valid);
    // Refused texts have no numbers to compare; their zeros in the table are only defaults.
    if (!parsed) continue;
    EXPECT_DOUBLE_EQ(parsed->hz, c.hz);
    EXPECT_DOUBLE_EQ(parsed->ppm, c.ppm);
    EXPECT_DOUBLE_EQ(parsed->HzAt(10e6), c.hz_at_10_mhz);
  }
}

}  // namespace
}  // namespace korvanta
