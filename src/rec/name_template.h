#pragma once
// Recording file names from the operator's template: UTC, frequency, mode
// and station, made safe to use as a path below the recording directory.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta::rec {

inline constexpr std::string_view kDefaultTemplate = "{utc:%Y%m%dT%H%M%SZ}_{khz}kHz_{mode}_{station}.flac";

struct NameFields {
  std::int64_t utc_ms = 0;
  std::int64_t hz = 0;
  std::string mode;     // "AM", "USB", ...
  std::string station;  // from the schedule or a memory name; may be empty
};

// Why the template cannot be used ("unknown field {foo}"), or nothing. A
// template may put files one folder deep (a folder per UTC date), never
// higher or deeper.
std::optional<std::string> TemplateProblem(std::string_view name_template);

// The path, relative to the recording directory, for a template that passed
// TemplateProblem. Fields are cleaned so that nothing from a station name
// can add a folder, a hidden file or a control byte.
std::string FileName(std::string_view name_template, const NameFields& fields);

// Letters, digits, '-', '+' and '.' kept; blanks become '-'; every other run
// of bytes one '_'; no '_', '-' or '.' at either end; at most 60 bytes.
std::string SafeNamePart(std::string_view text);

// "a/b_x.flac" with part 2 is "a/b_x_part2.flac"; part 1 is the name itself.
std::string PartName(std::string_view name, int part);

// The name with its extension replaced (or added) so it matches `extension`
// ("flac", "wav").
std::string WithExtension(std::string_view name, std::string_view extension);

// Frequency in kHz without trailing zeros: 9580000 is "9580", 7010500 is
// "7010.5".
std::string KhzText(std::int64_t hz);

}  // namespace korvanta::rec
