/*
 * Reads the options that shape a recording, one a call, into the caller's RecordingOptions. An
 * option's value is taken from `args` only once its name has matched, so after false the caller
 * can still try the argument as one of its own. Values are checked here, and a bad one goes to
 * UsageError.
 */
#include "app/recording_options.h"

#include <cmath>
#include <cstdlib>

#include "rec/name_template.h"

namespace korvanta {

double NumberArgument(CompanionArguments& args, const std::string& option, double low, double high) {
  const std::string text = args.Value();
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end pointer catches trailing text, as in "5s", and isfinite catches "nan", which would
  // slip through both range comparisons.
  if (text.empty() || *end != '\0' || !std::isfinite(value) || value < low || value > high) {
    args.UsageError(option + " takes a number from " + std::to_string(static_cast<long long>(low)) + " to " +
                    std::to_string(static_cast<long long>(high)) + ", not \"" + text + "\"");
  }
  return value;
}

std::optional<std::uint64_t> SizeArgument(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str() || !std::isfinite(value) || value <= 0) return std::nullopt;
  double scale = 1;
  // What strtod left over is the unit: "700M" gives 700 and "M", so 734003200 bytes. Only k may be
  // written in either case.
  const std::string unit = end;
  if (unit == "k" || unit == "K") scale = 1024;
  else if (unit == "M") scale = 1024.0 * 1024;
  else if (unit == "G") scale = 1024.0 * 1024 * 1024;
  else if (!unit.empty()) return std::nullopt;
  // The limits hold for the scaled size: "64k" is 65536 and just passes, "63k" is 64512 and is
  // refused. The upper one keeps the cast below within 64 bits.
  if (value * scale > 1e15 || value * scale < 65536) return std::nullopt;
  return static_cast<std::uint64_t>(value * scale);
}

bool ReadRecordingOption(CompanionArguments& args, const std::string& arg, RecordingOptions& o) {
  if (arg == "--audio-device") {
    o.audio_device = args.Value();
  } else if (arg == "--rate") {
    o.rate = static_cast<unsigned>(NumberArgument(args, arg, 4000, 384000));
  } else if (arg == "--channels") {
    o.channels = static_cast<unsigned>(NumberArgument(args, arg, 1, 2));
  } else if (arg == "--format") {
    const std::string f = args.Value();
    if (f == "flac") o.format = SoundFormat::kFlac;
    else if (f == "wav") o.format = SoundFormat::kWav;
    else if (f == "rf64") o.format = SoundFormat::kRf64;
    else args.UsageError("--format is flac, wav or rf64, not \"" + f + "\"");
  } else if (arg == "--name") {
    o.name_template = args.Value();
    if (const auto problem = rec::TemplateProblem(o.name_template)) args.UsageError(*problem);
  } else if (arg == "--pre-roll") {
    o.pre_roll_s = NumberArgument(args, arg, 0, 600);
  } else if (arg == "--min-length") {
    o.min_length_s = NumberArgument(args, arg, 0, 3600);
  } else if (arg == "--max-size") {
    const std::string text = args.Value();
    const std::optional<std::uint64_t> size = SizeArgument(text);
    // The next line reads `size` unconditionally, so this relies on UsageError not returning.
    if (!size) args.UsageError("--max-size takes a size of 64k or more (700M, 2G), not \"" + text + "\"");
    o.max_bytes = *size;
  } else if (arg == "--max-length") {
    o.max_length_s = NumberArgument(args, arg, 1, 7 * 86400);
  } else {
    return false;
  }
  return true;
}

}  // namespace korvanta
