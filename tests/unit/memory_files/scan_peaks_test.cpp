// A band scan's files as memories: which file it is, the peaks of its
// readings by the last complete pass, names and steps, and the adding to a
// bank that has memories.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "memory_files/memory_csv.h"
#include "memory_files/scan_peaks.h"

namespace korvanta::memory_files {
namespace {

// The peaks header differs from the readings header after its first two columns, and that
// difference tells the two kinds apart.
const std::string kPeaksHeader = "frequency_hz,utc,db,step_hz,station\r\n";
const std::string kReadingsHeader = "frequency_hz,utc,raw,db\r\n";

TEST(ScanPeaks, TheFileIsToldByItsHeader) {
  struct KindCase {
    std::string text;
    std::optional<ScanFile> kind;
  };
  // A header alone is enough, in any letter case and with either line end. The two columns both
  // kinds share are not enough, and a CHIRP file is neither kind.
  const KindCase cases[] = {
      {kPeaksHeader, ScanFile::kPeaks},
      {"Frequency_Hz,UTC,dB,Step_Hz,Station\n", ScanFile::kPeaks},
      {kReadingsHeader + "9580000,2026-12-26T03:04:05.120Z,26012,34\r\n", ScanFile::kReadings},
      {"Location,Name,Frequency,Mode\r\n1,BBC,9.58,AM\r\n", std::nullopt},
      {"frequency_hz,utc\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const KindCase& c : cases) EXPECT_EQ(ScanFileOf(c.text), c.kind) << c.text;
}

// A memory in the settings file's form, for comparing.
struct Expected {
  float mhz;
  // In code page 437, as the panel stores names, so an accented letter is one byte here.
  const char* name;
  float step_mhz;
};

void ExpectMemories(const MemoryFile& file, const std::vector<Expected>& expected) {
  // A failed assertion leaves only this helper, not the test that called it. It is there to keep
  // the loop from indexing past the shorter list.
  ASSERT_EQ(file.memories.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ReceiverSettings& s = file.memories[i].memory.settings;
    // The panel's grid puts a frequency within a hertz of where it was.
    EXPECT_NEAR(s.frequency, expected[i].mhz, 1e-6) << i;
    EXPECT_EQ(s.tag, expected[i].name) << i;
    EXPECT_EQ(s.step, expected[i].step_mhz) << i;
    // A scan's files name no mode, so each memory is expected as AM on filter 33.
    EXPECT_EQ(s.mode_name, "AM") << i;
    EXPECT_EQ(s.filter, 33) << i;
  }
}

TEST(ScanPeaks, PeaksAreNamedByTheirStationElseTheirFrequency) {
  const MemoryFile file = ReadScanPeaks(
      kPeaksHeader + "9580000,2026-12-26T03:04:05.120Z,34,5000,BBC\r\n"
                     "9610000,2026-12-26T03:04:06.120Z,20.5,5000,\"R\xC3\xA1" "dio Nacional / Voz, X\"\r\n"
                     "9655000,2026-12-26T03:04:07.120Z,12,5000,\r\n"
                     "7306000,2026-12-26T03:04:08.120Z,11,5000,\r\n"  // off the scan's grid: the panel's 1 kHz
                     "9.58,x,1,5000,DECIMAL\r\n"
                     "31000000,x,1,5000,TOO HIGH\r\n"
                     "9700000,x,loud,5000,\r\n");
  // The second name is cut at 17 characters after the conversion, which leaves the space behind
  // the slash in place. 7306 kHz is 1461.2 steps of 5 kHz, so its step drops to 1 kHz.
  ExpectMemories(file, {{9.58f, "BBC", .005f},
                        {9.61f, "R\xA0" "DIO NACIONAL / ", .005f},  // 17 characters
                        {9.655f, "9.655", .005f},
                        {7.306f, "7.306", .001f}});
  ASSERT_EQ(file.left_out.size(), 3u);
  EXPECT_EQ(file.left_out[0].line, 6);
  // "9.58" looks like MHz, but the column is in hertz and the value is refused, not converted.
  EXPECT_EQ(file.left_out[0].reason, "frequency_hz is not a whole number of hertz");
  EXPECT_EQ(file.left_out[1].line, 7);
  // Peaks have no Location, so the entry is described by its frequency in MHz and its station.
  EXPECT_EQ(file.left_out[1].what, "peak 31.000000, TOO HIGH");
  EXPECT_EQ(file.left_out[1].reason, "31.000000 MHz is outside the receiver's 0.1-30 MHz");
  EXPECT_EQ(file.left_out[2].line, 8);
  EXPECT_EQ(file.left_out[2].reason, "db is not a number");
}

// Readings of `passes` passes over 9.400-9.440 MHz in 5 kHz steps, noise at
// -20 dB but where `db_at` says; the last pass cut after `last_points`.
std::string Readings(int passes, std::size_t last_points,
                     const std::vector<std::vector<std::pair<int, int>>>& db_at) {
  std::string text = kReadingsHeader;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t point = 0; point < 9; ++point) {
      // With 9 for last_points the last pass is complete; any smaller number ends it early, as a
      // scan stopped midway would.
      if (pass == passes - 1 && point >= last_points) break;
      const int khz = 9400 + 5 * static_cast<int>(point);
      int db = -20;
      // Indexed by pass without a check, so db_at needs one entry for each pass, even an empty
      // one. If a frequency is listed twice, the later level counts.
      for (const auto& [at, level] : db_at[static_cast<std::size_t>(pass)]) {
        if (at == khz) db = level;
      }
      // The added "000" turns kHz into the hertz of the column. The raw field stays empty, and the
      // level is taken from db.
      text += std::to_string(khz) + "000,2026-12-26T03:04:05.120Z,," + std::to_string(db) + "\r\n";
    }
  }
  return text;
}

TEST(ScanPeaks, ReadingsGiveThePeaksOfTheLastCompletePassStrongestFirst) {
  struct PassCase {
    const char* what;
    std::string text;
    std::vector<Expected> peaks;
  };
  // Noise is at -20 dB, so -11 is a rise of 9 dB and falls short. In the two-pass case 9410 is
  // gone from the result: passes are not merged. In the cut case the last pass ends after 9415
  // kHz, and even its 40 dB at 9405 is ignored.
  const PassCase cases[] = {
      {"one pass, two peaks", Readings(1, 9, {{{9410, 15}, {9430, 30}}}),
       {{9.43f, "9.43", .005f}, {9.41f, "9.41", .005f}}},
      {"a rise under 10 dB is no peak", Readings(1, 9, {{{9410, -11}}}), {}},
      {"the second pass is the last complete one", Readings(2, 9, {{{9410, 15}}, {{9420, 15}}}),
       {{9.42f, "9.42", .005f}}},
      {"a cut last pass is passed over", Readings(3, 4, {{{9410, 15}}, {{9420, 15}}, {{9405, 40}}}),
       {{9.42f, "9.42", .005f}}},
      {"a flat top counts once, at its first point", Readings(1, 9, {{{9415, 10}, {9420, 10}}}),
       {{9.415f, "9.415", .005f}}},
  };
  for (const PassCase& c : cases) {
    // Names the case in a failure message, since the helper reports only the index of the memory.
    SCOPED_TRACE(c.what);
    ExpectMemories(ReadScanPeaks(c.text), c.peaks);
  }
}

// A schedule with one station, asked with the reading's own time.
class OneStation : public scan::StationNames {
 public:
  std::string NameAt(std::int64_t hz, std::int64_t tolerance_hz, std::int64_t utc_ms) const override {
    // Kept so that a test can see which time was asked about; each further question overwrites it.
    asked_ms = utc_ms;
    // An empty name means no station within the tolerance, and the caller then falls back to the
    // frequency.
    return std::llabs(hz - 9'410'000) <= tolerance_hz ? "Radio Taiwan Int." : "";
  }
  // Mutable because NameAt is const and the test's schedule object is const too.
  mutable std::int64_t asked_ms = 0;
};

TEST(ScanPeaks, AScheduleNamesThePeaksTheFileDoesNot) {
  const OneStation schedule;
  // The stronger peak is 20 kHz from the station and keeps its frequency as its name. The
  // station's name is exactly 17 characters long, so it is put in capitals but not cut.
  ExpectMemories(ReadScanPeaks(Readings(1, 9, {{{9410, 15}, {9430, 30}}}), &schedule),
                 {{9.43f, "9.43", .005f}, {9.41f, "RADIO TAIWAN INT.", .005f}});
  // 2026-12-26 03:04:05.120 UTC, the readings' time.
  EXPECT_EQ(schedule.asked_ms, 1'798'254'245'120);
  // The file's own station wins.
  ExpectMemories(ReadScanPeaks(kPeaksHeader + "9410000,2026-12-26T03:04:05.120Z,34,5000,RTI\r\n"
                                              "9410000,2026-12-26T03:04:05.120Z,34,5000,\r\n",
                               &schedule),
                 {{9.41f, "RTI", .005f}, {9.41f, "RADIO TAIWAN INT.", .005f}});
}

TEST(ScanPeaks, AddedAfterTheBankWithoutTwinsUpToTheNinetyNinth) {
  const MemoryFile peaks = ReadScanPeaks(kPeaksHeader + "9580000,x,34,5000,BBC\r\n9610000,x,20,5000,RNE\r\n"
                                                        "9650000,x,20,5000,VOA\r\n");
  ASSERT_EQ(peaks.memories.size(), 3u);
  // Copies of the first peak, so that mode, filter and step match it. The first copy then gets
  // another frequency, while the second differs from the peak in its name alone.
  std::vector<ReceiverSettings> bank(2, peaks.memories[0].memory.settings);
  bank[0].frequency = 10.0f;
  bank[0].tag = "WWV";
  bank[1].tag = "BBC OLD NAME";  // 9.58 MHz AM, as the first peak
  {
    // WithAdded changes this list, removing what it does not add and renumbering the rest. Each
    // block therefore works on its own copy of the peaks.
    std::vector<ImportedMemory> additions = peaks.memories;
    std::vector<LeftOut> left_out;
    const std::vector<ReceiverSettings> memories = WithAdded(bank, additions, left_out);
    ASSERT_EQ(memories.size(), 4u);
    EXPECT_EQ(memories[1].tag, "BBC OLD NAME");
    EXPECT_EQ(memories[2].tag, "RNE");
    EXPECT_EQ(memories[3].tag, "VOA");
    ASSERT_EQ(additions.size(), 2u);
    // Numbers go on after the two memories in the bank. The twin that was left out uses up no
    // number.
    EXPECT_EQ(additions[0].number, 3);
    EXPECT_EQ(additions[1].number, 4);
    ASSERT_EQ(left_out.size(), 1u);
    // Twins are found by frequency and mode, not by name, and the bank's entry keeps its old name.
    EXPECT_EQ(left_out[0].what, "peak 9.580000, BBC");
    EXPECT_EQ(left_out[0].reason, "already memory 2");
  }
  {
    // Another mode on the same frequency is another memory.
    std::vector<ReceiverSettings> usb = bank;
    // The frequency still matches the first peak but the mode does not, so all three peaks are
    // added to the two memories.
    usb[1].mode_name = "USB";
    std::vector<ImportedMemory> additions = peaks.memories;
    std::vector<LeftOut> left_out;
    EXPECT_EQ(WithAdded(usb, additions, left_out).size(), 5u);
    EXPECT_TRUE(left_out.empty());
  }
  {
    // 98 copies of a memory that none of the peaks matches leave one free place. The first peak
    // takes it, and the other two are listed in file order.
    std::vector<ReceiverSettings> full(98, bank[0]);
    std::vector<ImportedMemory> additions = peaks.memories;
    std::vector<LeftOut> left_out;
    EXPECT_EQ(WithAdded(full, additions, left_out).size(), 99u);
    ASSERT_EQ(left_out.size(), 2u);
    EXPECT_EQ(left_out[0].reason, "past the 99th memory");
    EXPECT_EQ(left_out[1].what, "peak 9.650000, VOA");
  }
}

}  // namespace
}  // namespace korvanta::memory_files
