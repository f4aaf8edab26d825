/*
 * Carries captured audio into files, one take at a time. Until Start, Audio fills the pre-roll;
 * Start empties it into the new take, and from then on Audio goes to Write, which splits the take
 * into parts at the limits. Each part is a sound file with its own sidecar, opened by OpenPart and
 * closed by ClosePart, and frame offsets in a sidecar count from the start of its part. Stop
 * closes the last part and then decides whether the take's files stay.
 */
#include "rec/recorder.h"

#include <algorithm>
#include <exception>
#include <string>

#include "seams/file_system.h"

namespace korvanta::rec {

Recorder::Recorder(const RecorderSettings& settings, SoundFiles& files)
    : s_(settings), files_(files), pre_roll_(settings.pre_roll_frames, settings.channels) {}

std::string Recorder::FreeName(const std::string& wanted) const {
  // Two takes in one second with the same set-up: the later gets a number.
  if (files_.Free(wanted) && files_.Free(wanted + ".csv")) return wanted;
  for (int n = 2;; ++n) {
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the folder is empty. "a/x.flac"
    // is tried as "a/x-2.flac", then "a/x-3.flac".
    const std::string slash = wanted.substr(0, wanted.rfind('/') + 1);
    const std::string file = wanted.substr(slash.size());
    const std::size_t dot = file.rfind('.');
    const std::string candidate = slash + file.substr(0, dot) + "-" + std::to_string(n) +
                                  (dot == std::string::npos ? "" : file.substr(dot));
    if (files_.Free(candidate) && files_.Free(candidate + ".csv")) return candidate;
  }
}

void Recorder::Start(const NameFields& fields, const std::string& started_by, std::int64_t utc_ms,
                     std::optional<std::int64_t> from_utc_ms) {
  if (Recording()) return;
  fields_ = fields;
  std::vector<std::int16_t> held_samples = pre_roll_.Take();
  std::size_t held = held_samples.size() / static_cast<std::size_t>(s_.channels);
  if (from_utc_ms) {
    // Frames between the asked moment and now: 250 ms at 12000 Hz is 3000 frames. A moment still
    // to come gives 0, and one older than the pre-roll is held to what there is.
    const std::int64_t wanted = std::max<std::int64_t>(0, (utc_ms - *from_utc_ms) * s_.rate / 1000);
    const std::size_t keep = std::min(held, static_cast<std::size_t>(wanted));
    held_samples.erase(held_samples.begin(),
                       held_samples.begin() + static_cast<std::ptrdiff_t>((held - keep) * static_cast<std::size_t>(s_.channels)));
    held = keep;
  }
  // The pre-roll ends at `utc_ms`, so its first frame lies its own length earlier; 3000 frames at
  // 12000 Hz put it 250 ms before.
  const std::int64_t first_ms = utc_ms - static_cast<std::int64_t>(held) * 1000 / s_.rate;
  NameFields named = fields;
  named.utc_ms = first_ms;
  base_name_ = FreeName(WithExtension(FileName(s_.name_template, named), s_.extension));
  part_ = 0;
  part_paths_.clear();
  take_frames_ = 0;
  // Must come before OpenPart, which writes the part count into the last record.
  takes_.push_back({base_name_, 0, 0, false, started_by});
  active_ = true;
  OpenPart(first_ms);
  Note({first_ms, 0, "start", fields.hz, fields.mode, std::nullopt, started_by});
  if (!fields.station.empty()) Note({first_ms, 0, "station", fields.hz, fields.mode, std::nullopt, fields.station});
  Write(held_samples, utc_ms);
}

void Recorder::OpenPart(std::int64_t first_frame_utc_ms) {
  ++part_;
  path_ = PartName(base_name_, part_);
  sound_ = files_.CreateSound(path_);
  sidecar_ = files_.CreateText(path_ + ".csv");
  sidecar_->Append(SidecarHeader());
  part_paths_.push_back(path_);
  part_frames_ = 0;
  takes_.back().parts = part_;
  // Part 1 gets its "start" line from Start, which also adds the station.
  if (part_ > 1) {
    Note({first_frame_utc_ms, 0, "start", fields_.hz, fields_.mode, std::nullopt,
          takes_.back().started_by + ", part " + std::to_string(part_)});
  }
}

void Recorder::ClosePart(std::int64_t utc_ms, const std::string& partial_reason) {
  // The sound file first: a close that fails (its end not written) marks
  // the part, and the part is closed whole all the same before it is told.
  const std::unique_ptr<SoundFile> sound = std::move(sound_);
  std::string reason = partial_reason;
  std::exception_ptr close_failed;
  try {
    sound->Close();
  } catch (const FileError& problem) {
    close_failed = std::current_exception();
    if (reason.empty()) reason = "its end could not be written (" + problem.reason() + ")";
  }
  // A reason given by the caller stands before one from the failed close. The 0 for the frequency
  // becomes an empty cell in the record.
  if (!reason.empty()) Note({utc_ms, part_frames_, "partial", 0, "", std::nullopt, reason});
  Note({utc_ms, part_frames_, "end", 0, "", std::nullopt, ""});
  sidecar_.reset();
  if (close_failed) std::rethrow_exception(close_failed);
}

void Recorder::Note(SidecarLine line) {
  if (!sidecar_) return;  // between parts: the next part's start tells it
  // A caller may leave `sample` at 0 and gets the part's current frame; a larger offset is kept.
  line.sample = std::max(line.sample, part_frames_);
  sidecar_->Append(SidecarRecord(line));
}

// `samples` must hold whole frames, the last of them at `utc_ms`; the time of any earlier frame is
// counted back from there.
void Recorder::Write(std::span<const std::int16_t> samples, std::int64_t utc_ms) {
  const auto channels = static_cast<std::size_t>(s_.channels);
  while (!samples.empty()) {
    if (!sound_) {
      const std::int64_t at = utc_ms - static_cast<std::int64_t>(samples.size() / channels) * 1000 / s_.rate;
      OpenPart(at);
    }
    std::size_t frames = samples.size() / channels;
    // Cannot go below zero: a part that reaches max_frames is closed at once. With a limit of 10,
    // 8 written and 5 to come, 2 go here and 3 into the next part.
    if (s_.max_frames > 0) frames = std::min<std::size_t>(frames, s_.max_frames - part_frames_);
    sound_->Write(samples.first(frames * channels));
    part_frames_ += frames;
    take_frames_ += frames;
    takes_.back().frames = take_frames_;
    samples = samples.subspan(frames * channels);
    // The byte limit is looked at only after a write, so a part may pass it by what that write
    // added.
    const bool full = (s_.max_frames > 0 && part_frames_ >= s_.max_frames) ||
                      (s_.max_bytes > 0 && sound_->Bytes() >= s_.max_bytes);
    if (full) {
      const std::int64_t at = utc_ms - static_cast<std::int64_t>(samples.size() / channels) * 1000 / s_.rate;
      ClosePart(at, "the take goes on in " + PartName(base_name_, part_ + 1));
    }
  }
}

void Recorder::Audio(std::span<const std::int16_t> samples, std::int64_t utc_ms) {
  if (Recording()) {
    Write(samples, utc_ms);
  } else {
    pre_roll_.Push(samples);
  }
}

void Recorder::Sync() {
  if (sound_) sound_->Sync();
}

void Recorder::Stop(std::int64_t utc_ms, const std::string& partial_reason) {
  if (!Recording()) return;
  active_ = false;
  // A part whose close failed is still the take's: it is kept or dropped
  // as any, and the failure told after.
  std::exception_ptr close_failed;
  try {
    if (sound_) ClosePart(utc_ms, partial_reason);
  } catch (const std::exception&) {
    close_failed = std::current_exception();
  }
  TakeRecord& take = takes_.back();
  // Measured over all parts together, pre-roll included, not part by part.
  if (take_frames_ < s_.min_frames) {
    // Too short to be a reception: a click, a pulse.
    for (const std::string& p : part_paths_) {
      files_.Remove(p);
      files_.Remove(p + ".csv");
    }
    take.kept = false;
  } else {
    take.kept = true;
  }
  path_.clear();
  if (close_failed) std::rethrow_exception(close_failed);
}

}  // namespace korvanta::rec
