// What a scan writes besides its picture: the CSV of readings, and the
// station names a schedule gives its peaks.
#include <gtest/gtest.h>

#include <string>

#include "scan/scan_csv.h"
#include "scan/schedule_names.h"

namespace korvanta::scan {
namespace {

TEST(ScanCsv, EveryReadingOfEveryPassInTheOrderMeasured) {
  // 2026-12-26 03:04:05.120 UTC is 1798254245120 ms after 1970.
  const std::vector<Pass> passes = {
      {{9'400'000, -27, 23, 1'798'254'245'120}, {9'405'000, 34.5, std::nullopt, 1'798'254'245'320}},
      {{9'400'000, -30, 0, 1'798'254'246'000}},
  };
  EXPECT_EQ(ScanCsv(passes),
            "frequency_hz,utc,raw,db\r\n"
            "9400000,2026-12-26T03:04:05.120Z,23,-27\r\n"
            "9405000,2026-12-26T03:04:05.320Z,,34.50\r\n"
            "9400000,2026-12-26T03:04:06.000Z,0,-30\r\n");
  EXPECT_EQ(ScanCsv({}), "frequency_hz,utc,raw,db\r\n");
}

const char* const kSchedule =
    "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;Stop:60;\n"
    "9580;0000-2400;;AUS;Radio Australia;E;Pac;;1;;\n"
    "9580;0300-0400;;CHN;China Radio Int.;E;Eu;;1;;\n"
    "9581;0900-1000;;G;BBC;E;Eu;;1;;\n"
    "9600;0000-0100;;USA;Night Only;E;NAm;;1;;\n";

TEST(ScheduleNames, WhoIsOnTheAirAtAPeak) {
  const ScheduleNames names(kSchedule);
  const std::int64_t at_0304 = 1'798'254'245'120;  // 03:04 UTC
  // Both 9580 kHz entries are on at 03:04, within 2 kHz; the 09-10 one is not.
  const std::string both = names.NameAt(9'580'000, 2'000, at_0304);
  EXPECT_NE(both.find("Radio Australia"), std::string::npos) << both;
  EXPECT_NE(both.find("China Radio Int."), std::string::npos) << both;
  EXPECT_NE(both.find(" / "), std::string::npos) << both;
  EXPECT_EQ(names.NameAt(9'600'000, 2'000, at_0304), "");   // off the air at 03:04
  EXPECT_EQ(names.NameAt(9'590'000, 2'000, at_0304), "");   // nobody within 2 kHz
  EXPECT_EQ(PeakToleranceHz(5'000), 2'000);
  EXPECT_EQ(PeakToleranceHz(1'000), 500);
  EXPECT_EQ(PeakToleranceHz(100'000), 2'000);
}

}  // namespace
}  // namespace korvanta::scan
