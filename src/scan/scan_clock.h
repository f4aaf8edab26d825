#pragma once
// Time as a scan sees it, and the operator's request to stop: the
// companions' clock.
#include "seams/stoppable_clock.h"

namespace korvanta::scan {

using ScanClock = StoppableClock;

}  // namespace korvanta::scan
