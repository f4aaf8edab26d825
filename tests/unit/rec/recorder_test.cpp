/*
 * Drives a Recorder through Audio, Start, Note and Stop, then compares the samples and sidecar
 * text it left in a file system held in memory. Each call is given its time, and a block's time is
 * that of its end, so file names, sidecar times and sample numbers can be predicted exactly. The
 * contents belong to MemoryFiles and not to the handles, so they can be read after the recorder
 * has closed or dropped its files. The cases cover the pre-roll, short takes, splitting into
 * parts, a failing close, name clashes and timer starts.
 */
#include "rec/recorder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "seams/file_system.h"

namespace korvanta::rec {
namespace {

// Files kept in memory: what was written to each, and what was removed.
struct MemoryFiles : SoundFiles {
  std::map<std::string, std::vector<std::int16_t>> sounds;
  std::map<std::string, std::string> texts;
  // Paths on which Close was called, including calls that then threw.
  std::set<std::string> closed;
  bool close_fails = false;  // as a disk that fills up at the file's end

  // Looks its samples up by path on each call and refers back to the MemoryFiles, which must
  // outlive it.
  struct Sound : SoundFile {
    MemoryFiles& files;
    std::string path;
    Sound(MemoryFiles& f, std::string p) : files(f), path(std::move(p)) {}
    void Write(std::span<const std::int16_t> s) override {
      auto& v = files.sounds[path];
      v.insert(v.end(), s.begin(), s.end());
    }
    void Sync() override {}
    // Two bytes a sample, with no header or compression counted.
    std::uint64_t Bytes() const override { return files.sounds[path].size() * 2; }
    void Close() override {
      // Noted before the throw, so a test can tell a close that failed from one never tried.
      files.closed.insert(path);
      if (files.close_fails) throw FileError(ErrorNumber::kDiskFull, "cannot write the recording " + path, "No space left on device");
    }
  };
  struct Text : AppendFile {
    // A std::map keeps references to its values valid while other entries come and go, so this
    // holds until the path itself is removed.
    std::string& text;
    explicit Text(std::string& t) : text(t) {}
    void Append(std::string_view bytes) override { text += bytes; }
  };
  std::unique_ptr<SoundFile> CreateSound(const std::string& path) override {
    // Makes an empty entry at once, so Free reports the name as taken before the first sample is
    // written.
    sounds[path];
    return std::make_unique<Sound>(*this, path);
  }
  std::unique_ptr<AppendFile> CreateText(const std::string& path) override {
    return std::make_unique<Text>(texts[path]);
  }
  void Remove(const std::string& path) override {
    sounds.erase(path);
    texts.erase(path);
  }
  bool Free(const std::string& path) const override { return !sounds.count(path) && !texts.count(path); }
};

// 2027-01-05 13:00:00 UTC.
constexpr std::int64_t kT = 20823LL * 86'400'000 + 13 * 3'600'000LL;

// At 10 frames a second a frame lasts 100 ms, the pre-roll holds 2 s and the shortest take kept is
// 1 s.
RecorderSettings Small() {
  RecorderSettings s;
  s.rate = 10;  // ten frames a second keeps the arithmetic visible
  s.channels = 1;
  s.pre_roll_frames = 20;
  s.min_frames = 10;
  s.name_template = "{utc:%H%M%S}_{khz}_{station}.flac";
  return s;
}

// Consecutive values make each sample its own position, so a lost, repeated or swapped frame shows
// up in a comparison.
std::vector<std::int16_t> Ramp(int from, int count) {
  std::vector<std::int16_t> v;
  for (int i = 0; i < count; ++i) v.push_back(static_cast<std::int16_t>(from + i));
  return v;
}

TEST(Recorder, ThePreRollStandsInFrontAndTheNameCarriesItsFirstFrame) {
  MemoryFiles files;
  Recorder r(Small(), files);
  // Of frames 0 to 29 the ring keeps 10 to 29; with the ten that follow the start, the file holds
  // 10 to 39.
  r.Audio(Ramp(0, 30), kT);  // three seconds; the last two are kept
  r.Start({0, 9580000, "AM", "RA"}, "trigger rf", kT);
  r.Audio(Ramp(30, 10), kT + 1000);
  r.Stop(kT + 1000);
  // The first frame kept was captured two seconds before the start.
  const std::string name = "125958_9580_RA.flac";
  ASSERT_TRUE(files.sounds.count(name)) << files.sounds.begin()->first;
  EXPECT_EQ(files.sounds[name], Ramp(10, 30));
  // Both opening lines carry the time of the first pre-roll frame, kT less 2 s, although Start was
  // given 0 in its first field. The end stands at sample 30: 20 frames of pre-roll and 10 live.
  EXPECT_EQ(files.texts[name + ".csv"],
            "utc,sample,event,frequency_hz,mode,db,dbm,s_units,detail\r\n"
            "2027-01-05T12:59:58.000Z,0,start,9580000,AM,,,,trigger rf\r\n"
            "2027-01-05T12:59:58.000Z,0,station,9580000,AM,,,,RA\r\n"
            "2027-01-05T13:00:01.000Z,30,end,,,,,,\r\n");
  ASSERT_EQ(r.Takes().size(), 1u);
  EXPECT_TRUE(r.Takes()[0].kept);
  EXPECT_EQ(r.Takes()[0].frames, 30u);
}

TEST(Recorder, ATakeShorterThanTheMinimumLeavesNoFile) {
  MemoryFiles files;
  Recorder r(Small(), files);
  r.Start({kT, 9580000, "AM", ""}, "trigger af", kT);
  r.Audio(Ramp(0, 9), kT + 900);
  r.Stop(kT + 900);
  EXPECT_TRUE(files.sounds.empty());
  EXPECT_TRUE(files.texts.empty());
  // A discarded take still gets its entry in Takes, marked as not kept.
  EXPECT_FALSE(r.Takes()[0].kept);
  // One frame more is a take.
  r.Start({kT + 2000, 9580000, "AM", ""}, "trigger af", kT + 2000);
  r.Audio(Ramp(0, 10), kT + 3000);
  r.Stop(kT + 3000);
  EXPECT_EQ(files.sounds.size(), 1u);
}

TEST(Recorder, PartsAtTheLengthLimitEachWithItsSidecar) {
  MemoryFiles files;
  RecorderSettings s = Small();
  // Sixty frames make parts of 25, 25 and 10. The blocks of 20 don't line up with that, so the
  // second and third blocks must each be cut across two files.
  s.max_frames = 25;
  s.pre_roll_frames = 0;
  Recorder r(s, files);
  r.Start({kT, 7010000, "CW", ""}, "manual", kT);
  r.Audio(Ramp(0, 20), kT + 2000);
  r.Audio(Ramp(20, 20), kT + 4000);
  r.Note({kT + 4000, 0, "retune", 7020000, "CW", std::nullopt, ""});
  r.Audio(Ramp(40, 20), kT + 6000);
  r.Stop(kT + 6000);
  EXPECT_EQ(files.sounds["130000_7010.flac"], Ramp(0, 25));
  EXPECT_EQ(files.sounds["130000_7010_part2.flac"], Ramp(25, 25));
  // The name keeps the 7010 of the start although the retune came before this part began.
  EXPECT_EQ(files.sounds["130000_7010_part3.flac"], Ramp(50, 10));
  // Sample numbers begin again in each part: the retune came at frame 40 of the take, which is 15
  // here. The part starts 25 frames in, hence 2.5 s after kT. The detail of its start line is
  // quoted because it contains a comma.
  EXPECT_EQ(files.texts["130000_7010_part2.flac.csv"],
            "utc,sample,event,frequency_hz,mode,db,dbm,s_units,detail\r\n"
            "2027-01-05T13:00:02.500Z,0,start,7010000,CW,,,,\"manual, part 2\"\r\n"
            "2027-01-05T13:00:04.000Z,15,retune,7020000,CW,,,,\r\n"
            "2027-01-05T13:00:05.000Z,25,partial,,,,,,the take goes on in 130000_7010_part3.flac\r\n"
            "2027-01-05T13:00:05.000Z,25,end,,,,,,\r\n");
  EXPECT_EQ(r.Takes()[0].parts, 3);
  EXPECT_EQ(r.Takes()[0].frames, 60u);
}

// A file whose end cannot be written is closed all the same, its sidecar
// marks the take, the take is kept (it reads to its last write), the failure
// reaches the caller, and the next take starts as any.
TEST(Recorder, AFileWhoseEndCannotBeWrittenIsMarkedKeptAndTold) {
  MemoryFiles files;
  RecorderSettings s = Small();
  s.pre_roll_frames = 0;
  Recorder r(s, files);
  r.Start({kT, 6070000, "AM", ""}, "manual", kT);
  r.Audio(Ramp(0, 20), kT + 2000);
  // Set after the audio is written, so the failure comes from Close alone.
  files.close_fails = true;
  EXPECT_THROW(r.Stop(kT + 2000), FileError);
  // The recorder must have left its recording state before the exception got out, or the next
  // Start would find a take still open.
  EXPECT_FALSE(r.Recording());
  EXPECT_TRUE(r.Takes()[0].kept);
  EXPECT_TRUE(files.closed.count("130000_6070.flac"));
  EXPECT_EQ(files.texts["130000_6070.flac.csv"],
            "utc,sample,event,frequency_hz,mode,db,dbm,s_units,detail\r\n"
            "2027-01-05T13:00:00.000Z,0,start,6070000,AM,,,,manual\r\n"
            "2027-01-05T13:00:02.000Z,20,partial,,,,,,its end could not be written (No space left on device)\r\n"
            "2027-01-05T13:00:02.000Z,20,end,,,,,,\r\n");
  files.close_fails = false;
  r.Start({kT + 3000, 6070000, "AM", ""}, "manual", kT + 3000);
  r.Audio(Ramp(0, 10), kT + 4000);
  r.Stop(kT + 4000);
  EXPECT_EQ(files.sounds["130003_6070.flac"], Ramp(0, 10));
}

TEST(Recorder, ASecondTakeInTheSameSecondGetsANumber) {
  MemoryFiles files;
  RecorderSettings s = Small();
  s.pre_roll_frames = 0;
  Recorder r(s, files);
  for (int i = 0; i < 2; ++i) {
    // Both takes start at kT on one frequency, so the template gives the same name twice. The
    // number goes before the extension.
    r.Start({kT, 6070000, "AM", ""}, "manual", kT);
    r.Audio(Ramp(0, 10), kT);
    r.Stop(kT);
  }
  EXPECT_TRUE(files.sounds.count("130000_6070.flac"));
  EXPECT_TRUE(files.sounds.count("130000_6070-2.flac"));
}


TEST(Recorder, ATimersTakeStartsOnItsMomentToTheFrame) {
  struct Case {
    std::int64_t from_ms;  // before the block that saw it
    std::vector<std::int16_t> expected;
    const char* name;
  };
  // The start is 700 ms before kT, so 30 - 7 = 23 is the first frame, and 12:59:59.3 is cut to
  // 125959 in the name. A moment older than the pre-roll falls back to its oldest frame, 10, and
  // the name follows that frame instead of the moment asked for.
  const Case cases[] = {
      {kT - 700, Ramp(23, 17), "125959_9580.flac"},   // 0.7 s of the pre-roll: 7 frames
      {kT, Ramp(30, 10), "130000_9580.flac"},         // none of it
      {kT - 9000, Ramp(10, 30), "125958_9580.flac"},  // more than it holds: all of it
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    Recorder r(Small(), files);
    r.Audio(Ramp(0, 30), kT);
    r.Start({0, 9580000, "AM", ""}, "timer News", kT, c.from_ms);
    r.Audio(Ramp(30, 10), kT + 1000);
    r.Stop(kT + 1000);
    EXPECT_EQ(files.sounds[c.name], c.expected) << c.name;
  }
}

}  // namespace
}  // namespace korvanta::rec
