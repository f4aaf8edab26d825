// The strip's rows, worked out by hand column by column: kHz right-aligned
// in 8, a blank, the span (9), a blank, the station in 32 (at width 79),
// then a blank before each of days (5), ITU country (3), the transmitter's
// site from the remarks (7), language (3) and target (5).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "desk/field_text.h"
#include "desk/schedule_reader.h"
#include "desk/station_strip.h"

namespace korvanta {
namespace {

constexpr std::int64_t kMonday = 19723;  // 2024-01-01
const std::string kBlankRow(79, ' ');

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

TEST(StationStrip, StationsOnTheAirBestFirst) {
  const Schedule s = ReadSchedule(
      "9420;1700-1800;;GRC;Voice of Greece;Gr;Eu;;1;;\n"
      "9420.5;0000-2400;;X;Half up;E;NAm;;1;;\n");
  const StationLookup found = LookUpStations(s, 9420000, 2000, {kMonday, 17 * 60 + 5});
  const StripRows rows = StationStripRows(found, 2000, 79);
  EXPECT_EQ(rows[0], "    9420 1700-1800 Voice of Greece" + Spaces(17) + Spaces(6) + " GRC " +
                         Spaces(7) + " Gr  Eu   ");
  EXPECT_EQ(rows[1], "  9420.5 0000-2400 Half up" + Spaces(25) + Spaces(6) + " X   " + Spaces(7) +
                         " E   NAm  ");
  EXPECT_EQ(rows[2], kBlankRow);
  EXPECT_EQ(rows[3], kBlankRow);
}

TEST(StationStrip, DaysCountryAndTheSiteTheRemarksGive) {
  // Lines of the real season.
  const Schedule s = ReadSchedule(
      "5871;1900-0400;spur;CLA;Iran International TV;FS;IRN;/BUL-s;6;2903;1104[0426]\n"
      "5880;1900-2000;Mo-Fr;IND;Trans World Radio;PS;AFG;/KGZ;1;;\n"
      "5890;1900-2000;24567;USA;WBCQ The Planet;E;NAm;q;1;;[0626]\n");
  // Tuesday 2026-04-07 19:10, inside the spur line's dates (29 March - 11 April).
  const std::int64_t tuesday = DaysFromCivil({2026, 4, 7});
  const StripRows rows = StationStripRows(LookUpStations(s, 5880000, 10000, {tuesday, 1150}), 10000, 79);
  EXPECT_EQ(rows[0], "    5880 1900-2000 Trans World Radio" + Spaces(15) + " Mo-Fr IND /KGZ    PS  AFG  ");
  EXPECT_EQ(rows[1], "    5871 1900-0400 Iran International TV" + Spaces(11) + " spur  CLA /BUL-s  FS  IRN  ");
  EXPECT_EQ(rows[2], "    5890 1900-2000 WBCQ The Planet" + Spaces(17) + " 24567 USA " + Spaces(7) + " E   NAm  ");
  EXPECT_EQ(rows[3], kBlankRow);
  EXPECT_EQ(TransmitterSite("/UZB"), "/UZB");
  EXPECT_EQ(TransmitterSite("v"), "");
  EXPECT_EQ(TransmitterSite("/"), "");
}

TEST(StationStrip, MoreOnThanTheRowsHoldIsCounted) {
  for (const int on : {4, 5, 6, 14}) {
    SCOPED_TRACE(on);
    std::string text;
    for (int i = 1; i <= on; ++i) {
      text += "6000;0000-2400;;X;Station " + std::to_string(i) + ";E;Eu;;1;;\n";
    }
    const StripRows rows =
        StationStripRows(LookUpStations(ReadSchedule(text), 6000000, 2000, {kMonday, 0}), 2000, 79);
    EXPECT_EQ(rows[2].substr(0, 28), "    6000 0000-2400 Station 3");
    EXPECT_EQ(rows[3].substr(0, 28), "    6000 0000-2400 Station 4");
    const std::string tail[] = {"E   Eu   ", "E +1 more", "E +2 more", " +10 more"};
    EXPECT_EQ(rows[3].substr(70), tail[on == 14 ? 3 : on - 4]);
    EXPECT_EQ(rows[3].size(), 79u);
  }
}

TEST(StationStrip, NoneOnTellsWhenTheNextIsDue) {
  const Schedule s = ReadSchedule("9420;1700-1800;We;GRC;Voice of Greece;Gr;Eu;;1;;\n");
  const StripRows rows = StationStripRows(LookUpStations(s, 9421000, 2000, {kMonday, 600}), 2000, 79);
  EXPECT_EQ(rows[0], "None on the air now; next due We 1700 UTC:" + Spaces(37));
  EXPECT_EQ(rows[1], "    9420 1700-1800 Voice of Greece" + Spaces(17) + " We    GRC " + Spaces(7) +
                         " Gr  Eu   ");
  EXPECT_EQ(rows[2], kBlankRow);
}

TEST(StationStrip, NothingNearSaysSoWithTheModesTolerance) {
  const Schedule s = ReadSchedule("9420;1700-1800;;GRC;Voice of Greece;Gr;Eu;;1;;\n");
  EXPECT_EQ(StationStripRows(LookUpStations(s, 7000000, 500, {kMonday, 600}), 500, 79)[0],
            "No station in the schedule within 0.5 kHz." + Spaces(37));
  EXPECT_EQ(StationStripRows(LookUpStations(s, 7000000, 2000, {kMonday, 600}), 2000, 79)[0],
            "No station in the schedule within 2 kHz." + Spaces(39));
}

TEST(StationStrip, LongTextIsCutAndEveryCellIsPrintable) {
  // A name longer than its column, an escape sequence, Latin-1 bytes, UTF-8,
  // a character code page 437 lacks, a bidirectional override.
  const Schedule s = ReadSchedule(
      "6000;0000-2400;;X;A very long station name that goes on and on and on past its column;"
      "E;Europe and the whole wide world;;1;;\n"
      "6000;0000-2400;;X;\x1B[2J\x07" "Bell\x9B" "31m;\xE9\xE8;Eu;;1;;\n"
      "6000;0000-2400;;X;M\xC3\xBCnchen \xE2\x82\xAC \xE2\x80\xAEtxet;\xC3\xA9;Eu;;1;;\n");
  const StripRows rows =
      StationStripRows(LookUpStations(s, 6000000, 2000, {kMonday, 0}), 2000, 79);
  EXPECT_EQ(rows[0], "    6000 0000-2400 A very long station name that go" + Spaces(7) + "X  " +
                         Spaces(9) + "E   Europ");
  // Latin-1 bytes: é is 0x82 and è 0x8A in code page 437; ESC, BEL and the
  // C1 byte 0x9B become "?".
  EXPECT_EQ(rows[1].substr(19, 13), "?[2J?Bell?31m");
  EXPECT_EQ(rows[1].substr(70, 2), "\x82\x8A");
  // UTF-8: ü is 0x81; the euro sign is not in the set; the override is "?".
  EXPECT_EQ(rows[2].substr(19, 18), "M\x81nchen ? ?txet" + Spaces(3));
  EXPECT_EQ(rows[2].substr(70, 1), "\x82");
  for (const std::string& row : rows) {
    EXPECT_EQ(row.size(), 79u);
    for (const char c : row) {
      const auto code = static_cast<unsigned char>(c);
      EXPECT_TRUE(code >= 0x20 && code != 0x7F) << static_cast<int>(code);
    }
  }
  // A wider terminal gives the station the room.
  EXPECT_EQ(StationRow(s.entries[0], 100).substr(19, 53),
            "A very long station name that goes on and on and on p");
  EXPECT_EQ(StationRow(s.entries[0], 20), "    6000 0000-2400 A");
}

}  // namespace
}  // namespace korvanta

namespace korvanta {
namespace {

// Whatever a file holds: lines of random bytes drawn mostly from the
// characters a schedule line is made of, read and shown, give rows of
// printable cells only, each exactly as wide as asked.
TEST(StationStrip, RandomLinesGivePrintableRowsOnly) {
  std::mt19937 rng(20241);
  const std::string alphabet = "0123456789;;;;--.. MoTuWeFrSaSuirr\xC3\xA9\x1B\x07\x9B\xFF\r";
  std::uniform_int_distribution<int> length(0, 80), pick(0, 255);
  std::string text;
  for (int line = 0; line < 3000; ++line) {
    const int n = length(rng);
    // Every fourth line a readable one at 6000 kHz with a random station.
    if (line % 4 == 0) text += "6000;0000-2400;;X;";
    for (int i = 0; i < n; ++i) {
      const int p = pick(rng);
      text += p < 200 ? alphabet[static_cast<std::size_t>(p) % alphabet.size()] : static_cast<char>(p);
    }
    if (line % 4 == 0) text += ";E;Eu;;1;;";
    text += '\n';
  }
  const Schedule s = ReadSchedule(text);
  // A random ";" in the station moves the dates out of their fields, so
  // only some of the readable lines stay readable; the rest are counted.
  EXPECT_GE(s.entries.size(), 100u);
  // The alphabet's CR ends a line where no LF follows it.
  std::size_t line_ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    line_ends += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  }
  EXPECT_LE(s.entries.size() + static_cast<std::size_t>(s.skipped), line_ends);
  for (const int width : {79, 20, 121}) {
    for (const ScheduleEntry& e : s.entries) {
      const std::string row = StationRow(e, width);
      ASSERT_EQ(row.size(), static_cast<std::size_t>(width));
      for (const char c : row) {
        const auto code = static_cast<unsigned char>(c);
        ASSERT_TRUE(code >= 0x20 && code != 0x7F) << e.line << ": " << static_cast<int>(code);
      }
    }
  }
}

}  // namespace
}  // namespace korvanta
