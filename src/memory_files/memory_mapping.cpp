#include "memory_files/memory_mapping.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "base/ascii_upper.h"
#include "base/frequency_text.h"
#include "base/terminal_safe_text.h"
#include "memory_files/csv_rows.h"
#include "memory_files/name_codes.h"
#include "link/command_bytes.h"
#include "state/receiver_limits.h"
#include "state/tables.h"

namespace korvanta::memory_files {
namespace {

constexpr double kLargestStepKhz = 1000;

// The foreign name is compared in capitals. The panel name goes to FindMode, whose result is
// dereferenced without a check, so it must be a name FindMode knows. The first row also serves a
// memory without a mode.
struct ModeName {
  const char* foreign;
  const char* panel;
  double normal_width_hz;  // the filter a memory of this mode gets without a width
};

// AM's normal filter is the widest, 8000 Hz; narrow AM takes the widest of
// the falling row, 6000 Hz.
constexpr std::array<ModeName, 6> kModes = {{
    {"AM", "AM", 8000},
    {"NAM", "AM", 6000},
    {"USB", "USB", 2400},
    {"LSB", "LSB", 2400},
    {"CW", "CW", 525},
    {"CWR", "CW", 525},
}};

// A field of the file as a message quotes it: safe on a terminal.
std::string FieldShown(const std::string& field) { return TerminalSafeText(TrimmedField(field)); }

// A plain decimal number (a sign allowed), or nothing.
std::optional<double> Number(const std::string& text) {
  const std::string t = TrimmedField(text);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  // The whole text must be used up, so "12k" gives nothing. strtod also reads "inf" and "nan" and
  // returns infinity on overflow, which the second test turns away.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Shown(double value) { return FileNumberText(static_cast<float>(value)); }

// Steps tried for a frequency: the file's own first, then the panel's.
std::vector<double> StepsToTry(const std::string& step_text, std::vector<std::string>& notes) {
  std::vector<double> steps;
  if (const std::optional<double> step = Number(step_text)) {
    if (*step > 0 && *step <= kLargestStepKhz) {
      steps.push_back(*step);
    } else {
      notes.push_back("step " + FieldShown(step_text) + " kHz not used");
    }
  } else if (!TrimmedField(step_text).empty()) {
    notes.push_back("step \"" + FieldShown(step_text) + "\" not a number");
  }
  for (const std::int64_t hz : kTuningStepsHz) steps.push_back(static_cast<double>(hz) / 1000);
  return steps;
}

// The settings tuned as the panel tunes them: the frequency on the step's
// grid and the BFO word computed. False when the grid moved the frequency.
bool TuneOnGrid(ReceiverSettings& settings, std::int64_t hz, double step_khz) {
  LiveSettings live;
  static_cast<ReceiverSettings&>(live) = settings;
  // Settings hold both values in MHz: 9580000 Hz becomes 9.58 and a 5 kHz step becomes 0.005.
  live.frequency = static_cast<float>(static_cast<double>(hz) / 1e6);
  live.step = static_cast<float>(step_khz / 1000);
  DeriveSidebandSign(live);
  VfoBank scratch;
  ComputeTuningWords(live, scratch);
  // Between 16 and 32 MHz neighbouring floats lie about 1.9 Hz apart, so rounding alone can be off
  // by 0.95 Hz, just under the limit.
  const double moved_hz = std::abs(static_cast<double>(live.frequency) * 1e6 - static_cast<double>(hz));
  // Written back on failure too, so after a row of failed tries the settings hold the result of
  // the last one. Each try starts again from hz, so the moves do not add up.
  settings = static_cast<const ReceiverSettings&>(live);
  return moved_hz < 1.0;  // a float holds a frequency to about a hertz
}

}  // namespace

std::string PanelName(const std::string& name, std::vector<std::string>& notes) {
  const NameCodes converted = NameFromUtf8(TrimmedField(name));
  std::string out;
  bool quotes = false;
  for (const char c : converted.codes) {
    quotes = quotes || c == '"';
    out += c == '"' ? '\'' : c;
  }
  if (converted.nearest || converted.unknown) {
    notes.push_back(std::string("letters the panel's character set lacks ") +
                    (converted.unknown ? "as their plain letters or ?" : "as their plain letters"));
  }
  const std::string upper = AsciiUpper(out);
  if (upper != out) notes.push_back("name in capitals");
  if (quotes || converted.controls) notes.push_back("double quotes and control characters in the name replaced");
  out = upper;
  if (out.size() > kNameLength) {
    out.resize(kNameLength);
    notes.push_back("name cut to " + std::to_string(kNameLength) + " characters");
  }
  if (out == "A" || out == "B") {
    notes.push_back("name " + out + " is a VFO's, kept as (" + out + ")");
    out = "(" + out + ")";
  }
  return out;
}

namespace {

// A memory being made, field by field.
struct Draft {
  explicit Draft(const ForeignMemory& from) : foreign(from) {}
  const ForeignMemory& foreign;
  std::int64_t hz = 0;
  const ModeName* mode = nullptr;
  ReceiverSettings settings;
  std::vector<std::string> notes;
};

// Each maps one field of the file onto the draft; a reason when the entry
// cannot be a memory at all.
using Reason = std::optional<std::string>;

Reason MapFrequency(Draft& d) {
  const std::optional<std::int64_t> hz = ParseFrequencyHz(TrimmedField(d.foreign.frequency));
  if (!hz) return "frequency \"" + FieldShown(d.foreign.frequency) + "\" is not a frequency";
  if (*hz < kLowestHz || *hz > kHighestHz) return MhzText(*hz, 6) + " MHz is outside the receiver's 0.1-30 MHz";
  d.hz = *hz;
  return std::nullopt;
}

// The mode's set-up, from the panel's defaults, under every field after it.
Reason MapMode(Draft& d) {
  const std::string mode_text = AsciiUpper(TrimmedField(d.foreign.mode));
  d.mode = &kModes[0];
  if (mode_text.empty()) {
    d.notes.push_back("no mode given, AM");
  } else {
    d.mode = nullptr;
    for (const ModeName& m : kModes) {
      if (mode_text == m.foreign) d.mode = &m;
    }
    if (d.mode == nullptr) return "mode " + FieldShown(mode_text) + ": the receiver has AM, USB, LSB and CW only";
    if (mode_text != d.mode->panel) d.notes.push_back("mode " + mode_text + " as " + d.mode->panel);
  }
  LiveSettings live;
  ApplyDefaultSettings(live);
  ApplyMode(live, *FindMode(d.mode->panel));
  d.settings = static_cast<const ReceiverSettings&>(live);
  return std::nullopt;
}

// A filter number wins over a width; with neither, the mode's normal filter.
Reason MapFilter(Draft& d) {
  ReceiverSettings& s = d.settings;
  const std::optional<double> filter = Number(d.foreign.filter);
  const std::optional<double> width = Number(d.foreign.bandwidth);
  if (filter && *filter >= 0 && *filter <= 33 && *filter == std::floor(*filter)) {
    s.filter = static_cast<float>(*filter);
    return std::nullopt;
  }
  if (!TrimmedField(d.foreign.filter).empty()) {
    d.notes.push_back("filter \"" + FieldShown(d.foreign.filter) + "\" not one of 0-33");
  }
  if (width && *width > 0) {
    s.filter = static_cast<float>(NearestFilterNumber(*width));
    const float chosen = kFilterTable[static_cast<std::size_t>(s.filter)];
    if (static_cast<double>(chosen) != *width) {
      d.notes.push_back("width " + Shown(*width) + " Hz as the " + Shown(chosen) + " Hz filter");
    }
  } else {
    s.filter = static_cast<float>(NearestFilterNumber(d.mode->normal_width_hz));
  }
  return std::nullopt;
}

Reason MapBfo(Draft& d) {
  if (const std::optional<double> bfo = Number(d.foreign.bfo)) {
    if (*bfo >= 0 && *bfo <= kHighestBfoHz) {
      d.settings.bfo_offset = static_cast<float>(*bfo);
    } else {
      d.notes.push_back("BFO " + Shown(*bfo) + " Hz outside 0-2000, the mode's own");
    }
  }
  return std::nullopt;
}

Reason MapAgc(Draft& d) {
  const std::string agc = AsciiUpper(TrimmedField(d.foreign.agc));
  if (agc.empty()) return std::nullopt;
  for (const AgcRow& row : kAgcTable) {
    if (agc == row.name) {
      ApplyAgc(d.settings, row);
      return std::nullopt;
    }
  }
  d.notes.push_back("AGC " + FieldShown(agc) + " as MEDIUM");
  return std::nullopt;
}

void MapLevel(Draft& d, const std::string& text, float& field, const char* what) {
  if (const std::optional<double> v = Number(text)) {
    if (*v >= 0 && *v <= kLoudest) {
      field = static_cast<float>(*v);
    } else {
      d.notes.push_back(std::string(what) + " " + Shown(*v) + " outside 0-63, " + Shown(field));
    }
  }
}

Reason MapVolume(Draft& d) {
  MapLevel(d, d.foreign.volume, d.settings.volume, "volume");
  return std::nullopt;
}

Reason MapLineLevel(Draft& d) {
  MapLevel(d, d.foreign.line_level, d.settings.line_level, "line level");
  return std::nullopt;
}

// Tunes the memory, so it comes after every field the BFO word depends on.
Reason MapStep(Draft& d) {
  const std::vector<double> steps = StepsToTry(d.foreign.step, d.notes);
  for (const double step : steps) {
    if (TuneOnGrid(d.settings, d.hz, step)) {
      if (step != steps.front()) {
        d.notes.push_back("step " + Shown(step) + " kHz, on whose grid " + MhzText(d.hz, 6) + " MHz lies");
      }
      return std::nullopt;
    }
  }
  d.notes.push_back("frequency " + MhzText(d.hz, 6) + " MHz moved to the 10 Hz grid");
  return std::nullopt;
}

// After the step: a memory without a name is named by the frequency it tunes.
Reason MapName(Draft& d) {
  d.settings.tag = PanelName(d.foreign.name, d.notes);
  if (d.settings.tag.empty()) {
    // The frequency as given: the grid may leave the float a hair off it.
    d.settings.tag = FileNumberText(static_cast<float>(static_cast<double>(d.hz) / 1e6));
    d.notes.push_back("no name, named by its frequency");
  }
  return std::nullopt;
}

struct FieldMapper {
  const char* field;
  Reason (*map)(Draft&);
};

// In this order: each may rest on those above it.
constexpr std::array<FieldMapper, 9> kFieldMappers = {{
    {"frequency", MapFrequency},
    {"mode", MapMode},
    {"filter", MapFilter},
    {"bfo", MapBfo},
    {"agc", MapAgc},
    {"volume", MapVolume},
    {"line level", MapLineLevel},
    {"step", MapStep},
    {"name", MapName},
}};

}  // namespace

Mapping MapMemory(const ForeignMemory& foreign) {
  Draft draft(foreign);
  Mapping mapping;
  for (const FieldMapper& mapper : kFieldMappers) {
    if (std::optional<std::string> reason = mapper.map(draft)) {
      mapping.unmapped.reason = std::move(*reason);
      return mapping;
    }
  }
  mapping.memory = MappedMemory{draft.settings, std::move(draft.notes)};
  return mapping;
}

}  // namespace korvanta::memory_files
