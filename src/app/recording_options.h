#pragma once
// The recorder's own options, read the same way wherever a recording is
// asked for: korvanta-rec, and korvanta-scan --memories --record.
#include <cstdint>
#include <optional>
#include <string>

#include "app/companion_arguments.h"
#include "platform/audio/sndfile_writer.h"

namespace korvanta {

struct RecordingOptions {
  std::string audio_device = "default";
  unsigned rate = 0;      // 0: as the device gives, nearest 48000
  unsigned channels = 0;  // 0: mono, or what the device gives
  SoundFormat format = SoundFormat::kFlac;
  std::string name_template;  // empty: the default
  double pre_roll_s = 5;
  double min_length_s = 1;
  std::uint64_t max_bytes = 0;
  double max_length_s = 0;
};

// `arg` when it is one of those options (--audio-device, --rate,
// --channels, --format, --name, --pre-roll, --min-length, --max-size,
// --max-length), its value read into `o`: true; false for any other.
bool ReadRecordingOption(CompanionArguments& args, const std::string& arg, RecordingOptions& o);

// The option's value as a number from `low` to `high`; a usage error else.
double NumberArgument(CompanionArguments& args, const std::string& option, double low, double high);

// "700M", "2G", "64k", or bytes.
std::optional<std::uint64_t> SizeArgument(const std::string& text);

}  // namespace korvanta
