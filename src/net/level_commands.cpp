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
  const std::optional<long long> value = ParseWholeNumber(text);
  // Checked while the value is still a long long: 4294967296 is refused here, where a cast to a
  // 32-bit int would turn it into 0.
  if (!value || *value < -1'000'000 || *value > 1'000'000) return std::nullopt;
  return static_cast<int>(*value);
}

bool IsBfoLevel(std::string_view level) { return level == "CWPITCH" || level == "IF"; }

// Returns the code for the answer: kInvalidParameter for a value refused here, kNotAvailable for
// an unknown or read-only level, otherwise what the rig's setter returns.
int SetLevelValue(std::string_view level, std::string_view value, RigControl& rig) {
  if (level == "AF") {
    const std::optional<double> af = ParseNumber(value);
    if (!af || *af < 0 || *af > 1) return kInvalidParameter;
    return rig.SetAfLevel(*af);
  }
  if (level == "AGC") {
    const std::optional<int> code = SmallWholeNumber(value);
    // Text that is not a number and a number that is no AGC code both end as an empty agc and
    // share one refusal.
    const std::optional<Agc> agc = code ? AgcFromCode(*code) : std::nullopt;
    if (!agc) return kInvalidParameter;
    return rig.SetAgcSpeed(*agc);
  }
  // Both names reach the same setter, and kLevelReads reads both from CwPitchHz, so they are two
  // names for one setting.
  if (IsBfoLevel(level)) {
    const std::optional<int> hz = SmallWholeNumber(value);
    if (!hz) return kInvalidParameter;
    return rig.SetCwPitchHz(*hz);
  }
  return kNotAvailable;
}

Answer ReadRawStrength(const RigControl& rig) {
  const std::optional<int> raw = rig.RawStrength();
  // With no reading the client gets an error, not a 0 that would pass for a measured value.
  return raw ? Value(std::to_string(*raw)) : Code(kNotAvailable);
}

Answer ReadStrength(const RigControl& rig) {
  const std::optional<double> db = rig.StrengthDb();
  return db ? Value(std::to_string(StrengthOverS9(*db))) : Code(kNotAvailable);
}

// The levels get_level reads. A strength read is answered only from a
// reading fresh for the client's own last set (client_session.h).
struct LevelRead {
  std::string_view name;
  Answer (*read)(const RigControl& rig);
  // Must be true for a level taken from the signal. ReadsStrength returns it, and with false the
  // read would not wait for a reading newer than the client's own set.
  bool strength;
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. A level that can be set but has no row here cannot be read back.
constexpr LevelRead kLevelReads[] = {
    {"AF", [](const RigControl& rig) { return Value(FixedText(rig.AfLevel())); }, false},
    {"AGC", [](const RigControl& rig) { return Value(std::to_string(AgcCode(rig.AgcSpeed()))); }, false},
    {"CWPITCH", [](const RigControl& rig) { return Value(std::to_string(rig.CwPitchHz())); }, false},
    {"IF", [](const RigControl& rig) { return Value(std::to_string(rig.CwPitchHz())); }, false},
    {"RAWSTR", ReadRawStrength, true},
    {"STRENGTH", ReadStrength, true},
};

const LevelRead* FindLevelRead(std::string_view name) {
  for (const LevelRead& level : kLevelReads) {
    if (level.name == name) return &level;
  }
  return nullptr;
}

}  // namespace

// Relies on the table's argument count of 1 for arguments[0]. The VFO is judged first, so a bad
// VFO with an unknown level answers kInvalidParameter.
Answer GetLevel(const Request& request, RigControl& rig) {
  if (!TargetVfo(request, rig)) return Code(kInvalidParameter);
  const LevelRead* level = FindLevelRead(request.arguments[0]);
  return level != nullptr ? level->read(rig) : Code(kNotAvailable);
}

bool ReadsStrength(const Request& request) {
  // front() needs an element, so a request without a level name is answered here.
  if (request.arguments.empty()) return false;
  const LevelRead* level = FindLevelRead(request.arguments.front());
  // An unknown level gives false, so its refusal has no reading to wait for.
  return level != nullptr && level->strength;
}

Answer SetLevel(const Request& request, RigControl& rig) {
  // Returns before the rig is touched, so a set that names another VFO changes nothing.
  if (!NamesVfoInUse(request, rig)) return Code(kInvalidParameter);
  return Code(SetLevelValue(request.arguments[0], request.arguments[1], rig));
}

}  // namespace korvanta::net
