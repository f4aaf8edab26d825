// get_level and set_level: AF, AGC, CWPITCH and IF (both the BFO offset)
// both ways, STRENGTH and RAWSTR read only; every other level is not
// available.
#include "net/level_commands.h"

#include <optional>
#include <string>

#include "net/vfo_commands.h"
#include "net/command_runner.h"
#include "net/strength_scale.h"
#include "net/value_text.h"

namespace korvanta::net {
namespace {

Answer Value(std::string text) { return Answer{kOk, {std::move(text)}}; }
Answer Code(int code) { return Answer{code, {}}; }

// Whole-number levels in Hz or codes; a bound keeps the int conversion safe.
std::optional<int> SmallWholeNumber(std::string_view text) {
  // The text is rounded before the range test, so "600.4" gives 600, and the test is made on the
  // long long, before the narrowing cast.
  const std::optional<long long> value = ParseWholeNumber(text);
  if (!value || *value < -1'000'000 || *value > 1'000'000) return std::nullopt;
  return static_cast<int>(*value);
}

bool IsBfoLevel(std::string_view level) { return level == "CWPITCH" || level == "IF"; }

// Each branch parses its value before WhenAllowed, so a malformed one gets kInvalidParameter even
// while the panel takes no changes. The lambdas leave it to WhenAllowed whether the panel is
// called at all.
int SetLevelValue(std::string_view level, std::string_view value, RigControl& rig) {
  if (level == "AF") {
    const std::optional<double> af = ParseNumber(value);
    if (!af || *af < 0 || *af > 1) return kInvalidParameter;
    return WhenAllowed(rig, [&] { return rig.SetAfLevel(*af); });
  }
  if (level == "AGC") {
    const std::optional<int> code = SmallWholeNumber(value);
    // Text that is no number and a number without a speed both end as nullopt: "3" gives kSlow,
    // while "4" and "abc" are refused.
    const std::optional<Agc> agc = code ? AgcFromCode(*code) : std::nullopt;
    if (!agc) return kInvalidParameter;
    return WhenAllowed(rig, [&] { return rig.SetAgcSpeed(*agc); });
  }
  if (IsBfoLevel(level)) {
    const std::optional<int> hz = SmallWholeNumber(value);
    if (!hz) return kInvalidParameter;
    // Only the wide bound above has been tested here; the panel's own return code decides whether
    // the offset is accepted.
    return WhenAllowed(rig, [&] { return rig.SetCwPitchHz(*hz); });
  }
  return kNotAvailable;
}

}  // namespace

// The VFO is checked before the level name, so an unknown VFO gives kInvalidParameter even with an
// unknown level. Either VFO may be named, and the values do not depend on which.
Answer GetLevel(const Request& request, RigControl& rig) {
  const std::string& level = request.arguments[0];
  if (!TargetVfo(request, rig)) return Code(kInvalidParameter);
  if (level == "AF") return Value(FixedText(rig.AfLevel()));
  if (level == "AGC") return Value(std::to_string(AgcCode(rig.AgcSpeed())));
  if (IsBfoLevel(level)) return Value(std::to_string(rig.CwPitchHz()));
  if (level == "RAWSTR") {
    const std::optional<int> raw = rig.RawStrength();
    // A missing reading is answered with an error, so a client can tell it from a true raw value
    // of 0.
    return raw ? Value(std::to_string(*raw)) : Code(kNotAvailable);
  }
  if (level == "STRENGTH") {
    const std::optional<double> db = rig.StrengthDb();
    return db ? Value(std::to_string(StrengthOverS9(*db))) : Code(kNotAvailable);
  }
  return Code(kNotAvailable);
}

// Stricter than GetLevel: naming the VFO that is not in use is refused before the value is looked
// at. Both arguments must be present, as they are indexed unchecked.
Answer SetLevel(const Request& request, RigControl& rig) {
  if (!NamesVfoInUse(request, rig)) return Code(kInvalidParameter);
  return Code(SetLevelValue(request.arguments[0], request.arguments[1], rig));
}

}  // namespace korvanta::net
