/*
 * Serves MUTE by checking the VFO, the function name and the value in that order, then calling the
 * rig.
 */
#include "net/func_commands.h"

#include "net/hamlib_errors.h"
#include "net/value_text.h"
#include "net/vfo_commands.h"

namespace korvanta::net {

Answer SetFunc(const Request& request, RigControl& rig) {
  if (!NamesVfoInUse(request, rig)) return Answer{kInvalidParameter, {}};
  // Comes before the value check, so another function with a bad value still answers
  // kNotAvailable.
  if (request.arguments[0] != "MUTE") return Answer{kNotAvailable, {}};
  const std::optional<long long> on = ParseWholeNumber(request.arguments[1]);
  if (!on || (*on != 0 && *on != 1)) return Answer{kInvalidParameter, {}};
  // The rig's own code becomes the answer.
  return Answer{rig.SetSpeakerMute(*on == 1), {}};
}

Answer GetFunc(const Request& request, RigControl& rig) {
  if (!TargetVfo(request, rig)) return Answer{kInvalidParameter, {}};
  if (request.arguments[0] != "MUTE") return Answer{kNotAvailable, {}};
  return Answer{kOk, {rig.SpeakerMuted() ? "1" : "0"}};
}

}  // namespace korvanta::net
