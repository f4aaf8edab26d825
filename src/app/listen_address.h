#pragma once
// The value of --listen, the network control port's address.
#include <optional>
#include <string_view>

#include "app/panel_options.h"

namespace korvanta {

// "[ADDRESS:]PORT": ADDRESS is a dotted IPv4 address, an IPv6 one in
// brackets, or a host name ("localhost"); it defaults to 127.0.0.1. Nothing
// for a bad value.
std::optional<ListenAddress> ParseListenAddress(std::string_view text);

}  // namespace korvanta
