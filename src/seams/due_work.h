#pragma once
// Work that falls due by its own reckoning (another program's set, due once
// the serial line has drained), run from the program's one wait whatever
// that wait is for.
#include <cstdint>

namespace korvanta {

class DueWork {
 public:
  virtual ~DueWork() = default;
  // Milliseconds until the work falls due; negative: nothing is due. No
  // wait sleeps past it.
  virtual std::int64_t MsUntilDue() = 0;
  // Called after every wake of a wait, due or not: does what is due.
  virtual void RunDue() = 0;
};

}  // namespace korvanta
