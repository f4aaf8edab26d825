#pragma once
// The count of the busy-wait delay, measured against the clock.
#include "link/radio_link.h"

namespace korvanta {

// Sets the delay count against the clock's seconds.
void CalibrateDelay(RadioLink& link, const Clock& clock);

}  // namespace korvanta
