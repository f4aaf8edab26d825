/*
 * Checks how a recording's file name is made from a template and the facts of the recording.
 * FileName fills the fields from a NameFields value, taking times as UTC, and TemplateProblem
 * reports what is wrong with a template or nothing when it can be used. The remaining helpers are
 * tested directly: they number the parts of a split recording, set extensions, write kHz and clean
 * text for use in a name.
 */
#include "rec/name_template.h"

#include <gtest/gtest.h>

namespace korvanta::rec {
namespace {

// 2027-01-05 13:04:09.250 UTC, worked out by hand: 20823 days.
constexpr std::int64_t kTuesdayMs = 20823LL * 86'400'000 + (13 * 3600 + 4 * 60 + 9) * 1000LL + 250;

TEST(NameTemplate, DefaultTemplateNamesUtcFrequencyModeAndStation) {
  struct Case {
    std::int64_t hz;
    const char* mode;
    const char* station;
    const char* expected;
  };
  // A run of unfit characters becomes one underscore, so ESC and [ in the CFRX case leave CFRX_2J,
  // and blanks become hyphens. A station with nothing left, such as "/", drops out together with
  // the underscore before it.
  const Case cases[] = {
      {9580000, "AM", "Radio Australia", "20270105T130409Z_9580kHz_AM_Radio-Australia.flac"},
      {7010500, "CW", "", "20270105T130409Z_7010.5kHz_CW.flac"},
      {14074000, "USB", "../../etc/passwd", "20270105T130409Z_14074kHz_USB_etc_passwd.flac"},
      {6070000, "AM", "CFRX\x1b[2J Toronto", "20270105T130409Z_6070kHz_AM_CFRX_2J-Toronto.flac"},
      {5000000, "AM", "/", "20270105T130409Z_5000kHz_AM.flac"},
      {9420000, "AM", "R\xc3\xa1" "dio Nacional", "20270105T130409Z_9420kHz_AM_R_dio-Nacional.flac"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileName(kDefaultTemplate, {kTuesdayMs, c.hz, c.mode, c.station}), c.expected) << c.station;
  }
}

TEST(NameTemplate, OneFolderPerUtcDateAndTheOtherFields) {
  const NameFields f{kTuesdayMs, 9580000, "AM", "VOA"};
  EXPECT_EQ(FileName("{utc:%Y-%m-%d}/{utc:%H%M}_{hz}_{station}.wav", f), "2027-01-05/1304_9580000_VOA.wav");
  EXPECT_EQ(FileName("{utc:%j}_{mode}", f), "005_AM");
}

TEST(NameTemplate, TemplatesThatCannotNameASafeFileAreRefused) {
  // One folder level is allowed and two are not: a/b/{khz}.flac is refused, while
  // {utc:%Y%m%d}/{khz}.wav below passes.
  const char* bad[] = {"", "/abs/{khz}.flac", "a/b/{khz}.flac", "../{khz}.flac", "x/../y.flac", "{frequency}.flac",
                       "{utc:%Q}.flac", "{khz", "dir/", "a\tb.flac"};
  for (const char* t : bad) EXPECT_TRUE(TemplateProblem(t).has_value()) << t;
  const std::string_view good[] = {kDefaultTemplate, "{utc:%Y%m%d}/{khz}.wav", "plain.flac"};
  for (const std::string_view t : good) EXPECT_FALSE(TemplateProblem(t).has_value()) << t;
}

TEST(NameTemplate, PartsAndExtensions) {
  EXPECT_EQ(PartName("2027-01-05/a_b.flac", 1), "2027-01-05/a_b.flac");
  EXPECT_EQ(PartName("2027-01-05/a_b.flac", 3), "2027-01-05/a_b_part3.flac");
  // The dot in the folder d.x starts no extension, so the suffix goes at the end of the name.
  EXPECT_EQ(PartName("d.x/name", 2), "d.x/name_part2");
  EXPECT_EQ(WithExtension("d.x/name.flac", "wav"), "d.x/name.wav");
  EXPECT_EQ(WithExtension("d.x/name", "flac"), "d.x/name.flac");
  EXPECT_EQ(KhzText(100000), "100");
  EXPECT_EQ(KhzText(29999990), "29999.99");
}

TEST(NameTemplate, SafePartsHoldNoSeparatorControlOrLeadingDot) {
  EXPECT_EQ(SafeNamePart("..hidden"), "hidden");
  EXPECT_EQ(SafeNamePart("a/b\\c"), "a_b_c");
  EXPECT_EQ(SafeNamePart("\n\r\x7f"), "");
  // A part is cut to 60 characters, which bounds what a long station name adds.
  EXPECT_EQ(SafeNamePart(std::string(100, 'x')).size(), 60u);
}

}  // namespace
}  // namespace korvanta::rec
