#pragma once
// Takes: the audio kept in the pre-roll until something starts a
// recording, then written to a file (parts past the size or length limits)
// with its sidecar, and dropped at the end when shorter than the minimum.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "rec/name_template.h"
#include "rec/pre_roll.h"
#include "rec/sidecar.h"
#include "seams/sound_files.h"

namespace korvanta::rec {

struct RecorderSettings {
  int rate = 12000;
  int channels = 1;
  std::size_t pre_roll_frames = 5 * 12000;
  std::uint64_t min_frames = 12000;
  std::uint64_t max_frames = 0;  // 0: no limit
  std::uint64_t max_bytes = 0;   // 0: no limit
  std::string name_template{kDefaultTemplate};
  std::string extension = "flac";
};

// A take as the summary tells it.
struct TakeRecord {
  std::string path;    // the first part
  int parts = 0;
  std::uint64_t frames = 0;
  bool kept = false;
  std::string started_by;
};

class Recorder {
 public:
  Recorder(const RecorderSettings& settings, SoundFiles& files);

  // Every block captured, `utc_ms` the time of its last frame. Written when
  // a take is open, else kept in the pre-roll.
  void Audio(std::span<const std::int16_t> samples, std::int64_t utc_ms);
  // Opens a take with the pre-roll in front (a trigger's take), or with
  // only the part of it from `from_utc_ms` on (a timer's, which starts on
  // its moment, to the frame, though the block that saw it came later);
  // `started_by` is "manual", "trigger rf", "timer NAME", ... The name
  // carries the time of its first frame.
  void Start(const NameFields& fields, const std::string& started_by, std::int64_t utc_ms,
             std::optional<std::int64_t> from_utc_ms = std::nullopt);
  // A line for the open take's sidecar at the current sample.
  void Note(SidecarLine line);
  // Ends the take; `mark` adds "partial" (cut short) when not empty.
  void Stop(std::int64_t utc_ms, const std::string& partial_reason = "");
  // Sound file header and data to the disk, at most once a second.
  void Sync();

  bool Recording() const { return active_; }
  std::uint64_t TakeFrames() const { return take_frames_; }
  const std::string& CurrentPath() const { return path_; }
  const std::vector<TakeRecord>& Takes() const { return takes_; }

 private:
  void OpenPart(std::int64_t first_frame_utc_ms);
  void ClosePart(std::int64_t utc_ms, const std::string& partial_reason);
  void Write(std::span<const std::int16_t> samples, std::int64_t utc_ms);
  std::string FreeName(const std::string& wanted) const;

  RecorderSettings s_;
  SoundFiles& files_;
  PreRoll pre_roll_;
  bool active_ = false;
  std::unique_ptr<SoundFile> sound_;  // null between a full part and the next frame
  std::unique_ptr<AppendFile> sidecar_;
  NameFields fields_;
  std::string base_name_;  // the take's name, parts derived from it
  std::string path_;       // the part being written
  std::vector<std::string> part_paths_;
  int part_ = 0;
  std::uint64_t part_frames_ = 0;
  std::uint64_t take_frames_ = 0;
  std::vector<TakeRecord> takes_;
};

}  // namespace korvanta::rec
