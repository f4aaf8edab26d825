#pragma once
// The recording directory on disk: FLAC through libFLAC, WAV and RF64
// through libsndfile, the sidecars appended as POSIX files, a folder a UTC date made on demand.
#include <string>

#include "platform/audio/flac_writer.h"
#include "platform/audio/sndfile_writer.h"
#include "seams/sound_files.h"

namespace korvanta {

class RecordingDirectory : public SoundFiles {
 public:
  RecordingDirectory(std::string directory, SoundFormat format, int rate, int channels)
      : directory_(std::move(directory)), format_(format), rate_(rate), channels_(channels) {}

  std::unique_ptr<SoundFile> CreateSound(const std::string& path) override;
  std::unique_ptr<AppendFile> CreateText(const std::string& path) override;
  void Remove(const std::string& path) override;
  bool Free(const std::string& path) const override;

 private:
  std::string Full(const std::string& path) const;
  void MakeFolderFor(const std::string& path) const;

  std::string directory_;
  SoundFormat format_;
  int rate_;
  int channels_;
};

}  // namespace korvanta
