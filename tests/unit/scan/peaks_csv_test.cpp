// The band scan's peaks as the CSV korvanta-mem imports.
#include <gtest/gtest.h>

#include "scan/peaks_csv.h"

namespace korvanta::scan {
namespace {

// Formats peaks as CSV text and compares it byte for byte, including the CRLF line ends and the
// quoting of station names.
TEST(PeaksCsv, ALineAPeakWithItsStationQuotedWhenItMustBe) {
  // 2026-12-26 03:04:05.120 UTC.
  const std::int64_t at = 1'798'254'245'120;
  // Whole levels print without decimals (34, -3), others with two (20.50).
  EXPECT_EQ(PeaksCsv({{9'580'000, at, 34, 5'000, "BBC"},
                      {9'610'000, at + 1000, 20.5, 5'000, "Voz, \"X\" / RNE"},
                      {9'655'000, at + 2000, -3, 5'000, ""}}),
            "frequency_hz,utc,db,step_hz,station\r\n"
            "9580000,2026-12-26T03:04:05.120Z,34,5000,BBC\r\n"
            "9610000,2026-12-26T03:04:06.120Z,20.50,5000,\"Voz, \"\"X\"\" / RNE\"\r\n"
            "9655000,2026-12-26T03:04:07.120Z,-3,5000,\r\n");
  // Without peaks the header line still stands.
  EXPECT_EQ(PeaksCsv({}), "frequency_hz,utc,db,step_hz,station\r\n");
}

}  // namespace
}  // namespace korvanta::scan
