#pragma once
// Where this user's files belong, as the environment and the password file
// say.
#include "state/settings_places.h"

namespace korvanta {

// $XDG_DATA_HOME, $XDG_CONFIG_HOME and $HOME (the password file's home when
// HOME is unset or empty).
UserPlaces UserPlacesFromEnvironment();

}  // namespace korvanta
