#pragma once
// Where the recorder's files go: sound files written as the audio comes,
// their sidecar texts, and removal of a take too short to keep.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "seams/append_file.h"

namespace korvanta {

class SoundFile {
 public:
  virtual ~SoundFile() = default;
  // Interleaved 16-bit frames. A failure throws FileError.
  virtual void Write(std::span<const std::int16_t> samples) = 0;
  // Header brought up to date and everything handed to the disk, so the
  // file reads whole to here after a crash or a power cut.
  virtual void Sync() = 0;
  virtual std::uint64_t Bytes() const = 0;
  // The file's last frames and final header written and handed to the disk,
  // the file closed; when that fails the file is closed all the same (it
  // reads whole to its last synced write) and FileError is thrown.
  virtual void Close() = 0;
};

class SoundFiles {
 public:
  virtual ~SoundFiles() = default;
  // `path` is relative to the recording directory and may name one folder,
  // made when missing. Never replaces a file: throws FileError.
  virtual std::unique_ptr<SoundFile> CreateSound(const std::string& path) = 0;
  virtual std::unique_ptr<AppendFile> CreateText(const std::string& path) = 0;
  virtual void Remove(const std::string& path) = 0;
  // True when nothing stands at `path`.
  virtual bool Free(const std::string& path) const = 0;
};

}  // namespace korvanta
