#pragma once
// A FLAC file written with libFLAC as the audio comes, whose header holds
// the length of what is on the disk after every frame: a kill -9 or a power
// cut leaves a file that reads whole, to within one block, and says so.
// (libsndfile's FLAC writer keeps its blocks and the length until the close.)
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "seams/sound_files.h"

namespace korvanta {

// The block size: the largest that divides a second of `rate` and keeps
// to FLAC's streamable subset (4608 at most up to 48 kHz, 16384 above), so
// blocks end on every second; 4096 for a rate that has none.
unsigned FlacBlockSize(int rate);

class FlacWriter : public SoundFile {
 public:
  // Creates `path` (never over an existing file); throws FileError.
  FlacWriter(const std::string& path, int rate, int channels);
  ~FlacWriter() override;
  FlacWriter(const FlacWriter&) = delete;
  FlacWriter& operator=(const FlacWriter&) = delete;

  void Write(std::span<const std::int16_t> samples) override;
  void Sync() override;
  std::uint64_t Bytes() const override;
  void Close() override;

  // For libFLAC's callbacks.
  bool WriteOut(const unsigned char* bytes, std::size_t size, unsigned frames);
  bool SeekTo(std::uint64_t offset);
  std::uint64_t Offset() const { return offset_; }

 private:
  [[noreturn]] void Fail(const std::string& reason);
  void Release();

  void* encoder_ = nullptr;  // FLAC__StreamEncoder
  int fd_ = -1;
  int rate_;
  int channels_;
  std::string path_;
  std::uint64_t offset_ = 0;          // where libFLAC writes next
  std::uint64_t frames_on_disk_ = 0;  // in whole FLAC frames written
  int write_errno_ = 0;
  std::vector<std::int32_t> wide_;  // libFLAC takes 32-bit samples
};

}  // namespace korvanta
