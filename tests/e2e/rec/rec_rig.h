#pragma once
// What korvanta-rec's tests share: a test sound card (ALSA's file plugin
// reading a raw file the test wrote, into the null device), the recorder
// run in the background, the files it leaves decoded with libsndfile.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvanta::testing {

// 16-bit mono samples: silence, then a 1 kHz tone from sample `onset` to
// `end`, then silence to `length`.
std::vector<std::int16_t> ToneAt(std::size_t onset, std::size_t end, std::size_t length, int rate);

// Writes `samples` as the raw input and an ALSA configuration naming the
// device "tone" that captures them; returns the configuration's path, for
// ALSA_CONFIG_PATH.
std::filesystem::path TestSoundCard(const std::filesystem::path& dir, const std::vector<std::int16_t>& samples);

struct Decoded {
  bool opened = false;
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  // interleaved, as many as decode
};
Decoded Decode(const std::filesystem::path& file);

// The recording files (not the sidecars, not the log) below `dir`.
std::vector<std::filesystem::path> Recordings(const std::filesystem::path& dir);

// A command run by sh in the background, in `dir`; its output to files.
class Background {
 public:
  Background(const std::string& command, const std::filesystem::path& dir);
  ~Background();
  // Waits for the end (at most `seconds`); the exit status, or -1.
  int Wait(int seconds);
  void Kill(int signal);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

std::string ReadText(const std::filesystem::path& file);

}  // namespace korvanta::testing
