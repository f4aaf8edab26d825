#pragma once
// A sound file written with libsndfile as the audio comes: WAV, or RF64 (a
// WAV that may pass 4 GiB). FLAC can be written here too, but its header
// gets its length only at the close: takes use FlacWriter for FLAC.
#include <cstdint>
#include <span>
#include <string>

#include "seams/sound_files.h"

namespace korvanta {

enum class SoundFormat { kFlac, kWav, kRf64 };

class SndfileWriter : public SoundFile {
 public:
  // Creates `path` (never over an existing file); throws FileError.
  SndfileWriter(const std::string& path, SoundFormat format, int rate, int channels);
  ~SndfileWriter() override;
  SndfileWriter(const SndfileWriter&) = delete;
  SndfileWriter& operator=(const SndfileWriter&) = delete;

  void Write(std::span<const std::int16_t> samples) override;
  void Sync() override;
  std::uint64_t Bytes() const override;
  void Close() override;

 private:
  void* file_ = nullptr;  // SNDFILE
  int fd_ = -1;
  int channels_;
  std::string path_;
};

}  // namespace korvanta
