#pragma once
// get_level and set_level for one level token.
#include <string_view>

#include "net/answer_formatter.h"
#include "net/rig_control.h"

namespace korvanta::net {

Answer GetLevel(std::string_view level, const RigControl& rig);
int SetLevel(std::string_view level, std::string_view value, RigControl& rig);

}  // namespace korvanta::net
