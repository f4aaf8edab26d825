// get_level and set_level: AF, AGC and CWPITCH both ways, STRENGTH and
// RAWSTR read only; every other level is not available.
#include <optional>
#include <string>

#include "net/level_commands.h"

#include "net/command_runner.h"
#include "net/strength_scale.h"
#include "net/value_text.h"

namespace korvanta::net {
namespace {

Answer Value(std::string text) { return Answer{kOk, {std::move(text)}}; }

// Whole-number levels in Hz or codes; a bound keeps the int conversion safe.
std::optional<int> SmallWholeNumber(std::string_view text) {
  const std::optional<long long> value = ParseWholeNumber(text);
  if (!value || *value < -1'000'000 || *value > 1'000'000) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

Answer GetLevel(std::string_view level, const RigControl& rig) {
  if (level == "AF") return Value(FixedText(rig.AfLevel()));
  if (level == "AGC") return Value(std::to_string(AgcCode(rig.AgcSpeed())));
  if (level == "CWPITCH") return Value(std::to_string(rig.CwPitchHz()));
  if (level == "STRENGTH" || level == "RAWSTR") {
    const std::optional<int> raw = rig.RawStrength();
    if (!raw) return Answer{kNotAvailable, {}};
    return Value(std::to_string(level == "RAWSTR" ? *raw : StrengthOverS9(*raw)));
  }
  return Answer{kNotAvailable, {}};
}

int SetLevel(std::string_view level, std::string_view value, RigControl& rig) {
  if (level == "AF") {
    const std::optional<double> af = ParseNumber(value);
    if (!af || *af < 0 || *af > 1) return kInvalidParameter;
    return WhenAllowed(rig, [&] { return rig.SetAfLevel(*af); });
  }
  if (level == "AGC") {
    const std::optional<int> code = SmallWholeNumber(value);
    const std::optional<Agc> agc = code ? AgcFromCode(*code) : std::nullopt;
    if (!agc) return kInvalidParameter;
    return WhenAllowed(rig, [&] { return rig.SetAgcSpeed(*agc); });
  }
  if (level == "CWPITCH") {
    const std::optional<int> hz = SmallWholeNumber(value);
    if (!hz) return kInvalidParameter;
    return WhenAllowed(rig, [&] { return rig.SetCwPitchHz(*hz); });
  }
  return kNotAvailable;
}

}  // namespace korvanta::net
