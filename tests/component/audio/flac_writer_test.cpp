// FLAC files as a kill leaves them (the bytes on the disk while the writer
// is still open) and as a close leaves them, read back with libsndfile.
#include "platform/audio/flac_writer.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "seams/file_system.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

using testing::TempDir;

TEST(FlacWriter, BlocksEndOnEverySecondWithinTheStreamableSubset) {
  struct Case {
    int rate;
    unsigned block;
  };
  const Case cases[] = {{8000, 4000},  {11025, 3675}, {12000, 4000}, {16000, 4000},
                        {22050, 4410}, {44100, 4410}, {48000, 4000}, {96000, 16000}};
  for (const Case& c : cases) EXPECT_EQ(FlacBlockSize(c.rate), c.block) << c.rate;
}

struct Read {
  bool opened = false;
  sf_count_t header_frames = 0;
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;
};

Read ReadBack(const std::filesystem::path& file) {
  Read r;
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (f == nullptr) return r;
  r.opened = true;
  r.header_frames = info.frames;
  r.rate = info.samplerate;
  r.channels = info.channels;
  std::vector<std::int16_t> chunk(1024 * static_cast<std::size_t>(info.channels));
  sf_count_t got;
  while ((got = sf_readf_short(f, chunk.data(), 1024)) > 0) {
    r.samples.insert(r.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  sf_close(f);
  return r;
}

std::string Bytes(const std::filesystem::path& file) {
  std::string b;
  if (FILE* f = std::fopen(file.c_str(), "rb")) {
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.append(chunk, n);
    std::fclose(f);
  }
  return b;
}

// STREAMINFO's MD5 sum, bytes 26-41 of the file: zeros say "not known".
bool Md5Known(const std::string& bytes) {
  return bytes.size() >= 42 && bytes.substr(26, 16) != std::string(16, '\0');
}

TEST(FlacWriter, WhatAKillLeavesReadsWholeBlocksAndItsHeaderCountsThemAndACloseCountsAll) {
  struct Case {
    int rate;
    int channels;
    std::size_t frames;    // written, in chunks of a tenth of a second
    std::int64_t on_disk;  // whole 4000-frame blocks; libFLAC holds a block
                           // until the frame after it comes
  };
  const Case cases[] = {{12000, 1, 30000, 28000}, {48000, 2, 120000, 116000}};
  for (const Case& c : cases) {
    TempDir dir;
    const std::filesystem::path path = dir.path() / "take.flac";
    std::vector<std::int16_t> audio(c.frames * static_cast<std::size_t>(c.channels));
    for (std::size_t i = 0; i < audio.size(); ++i) {
      audio[i] = static_cast<std::int16_t>(std::lround(9000 * std::sin(0.05 * static_cast<double>(i))) + (i % 7));
    }
    FlacWriter writer(path.string(), c.rate, c.channels);
    const std::size_t chunk = static_cast<std::size_t>(c.rate / 10 * c.channels);
    for (std::size_t at = 0; at < audio.size(); at += chunk) {
      writer.Write(std::span<const std::int16_t>(audio).subspan(at, std::min(chunk, audio.size() - at)));
    }
    writer.Sync();
    // A kill now: the file as it stands.
    const std::filesystem::path killed = dir.path() / "killed.flac";
    std::filesystem::copy_file(path, killed);
    const Read k = ReadBack(killed);
    ASSERT_TRUE(k.opened) << c.rate;
    EXPECT_EQ(k.rate, c.rate);
    EXPECT_EQ(k.channels, c.channels);
    EXPECT_EQ(k.header_frames, c.on_disk) << c.rate;
    ASSERT_EQ(k.samples.size(), static_cast<std::size_t>(c.on_disk * c.channels)) << c.rate;
    EXPECT_TRUE(std::equal(k.samples.begin(), k.samples.end(), audio.begin())) << c.rate;
    EXPECT_FALSE(Md5Known(Bytes(killed))) << c.rate;

    writer.Close();
    const Read closed = ReadBack(path);
    ASSERT_TRUE(closed.opened);
    EXPECT_EQ(closed.header_frames, static_cast<sf_count_t>(c.frames)) << c.rate;
    EXPECT_EQ(closed.samples, audio) << c.rate;
    EXPECT_TRUE(Md5Known(Bytes(path))) << c.rate;
  }
}

// A disk that fills up just as the take ends: the last short block cannot
// be written. The close says so (a kept take must not count as whole) and
// still leaves a file that reads to its last whole block, its header true.
// The file-size limit stands for the full disk; it is set in a child so the
// test's own process keeps none.
TEST(FlacWriter, ACloseThatCannotWriteTheEndThrowsAndTheFileReadsToItsLastBlock) {
  TempDir dir;
  const std::filesystem::path path = dir.path() / "take.flac";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    int status = 0;
    try {
      FlacWriter writer(path.string(), 12000, 1);
      std::vector<std::int16_t> audio(1200);
      for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<std::int16_t>((i * 37) % 2000);
      // 13,000 frames: three 4000-frame blocks on the disk once the fourth
      // has begun, 1000 frames held for the close.
      for (int k = 0; k < 10; ++k) writer.Write(audio);
      writer.Write(std::span<const std::int16_t>(audio).first(1000));
      writer.Sync();
      const rlimit full{static_cast<rlim_t>(writer.Bytes()), static_cast<rlim_t>(writer.Bytes())};
      ::setrlimit(RLIMIT_FSIZE, &full);
      try {
        writer.Close();
        status = 2;  // told nothing
      } catch (const FileError&) {
        status = 0;
      }
    } catch (...) {
      status = 3;
    }
    ::_exit(status);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: the close told nothing; 3: the take failed before its end";
  const Read r = ReadBack(path);
  ASSERT_TRUE(r.opened);
  EXPECT_EQ(r.header_frames, 12000);
  EXPECT_EQ(r.samples.size(), 12000u);
}

TEST(FlacWriter, NeverWritesOverAFileNorThroughALink) {
  TempDir dir;
  dir.Write("there.flac", "keep");
  std::filesystem::create_symlink(dir.path() / "elsewhere", dir.path() / "link.flac");
  for (const char* name : {"there.flac", "link.flac"}) {
    EXPECT_THROW(FlacWriter((dir.path() / name).string(), 12000, 1), FileError) << name;
  }
  EXPECT_EQ(dir.Read("there.flac"), "keep");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
}

}  // namespace
}  // namespace korvanta
