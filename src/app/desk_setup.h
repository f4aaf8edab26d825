#pragma once
// The listener's desk as the command line asked for it: the schedule read
// and the signal log opened before the terminal is taken, so that a file
// that cannot be had ends the start with one line.
#include <memory>
#include <optional>

#include "app/panel_options.h"
#include "app/schedule_file.h"
#include "desk/strength_scale.h"
#include "platform/clock/system_utc_clock.h"
#include "platform/files/posix_append_file.h"

namespace korvanta {

struct Program;

class DeskSetup {
 public:
  // Throws std::runtime_error with the line for standard error.
  explicit DeskSetup(const DeskOptions& options);
  // Hands the program what was opened; nothing when no option was given.
  void AttachTo(Program& program) const;

 private:
  DeskOptions options_;
  SystemUtcClock utc_;
  std::unique_ptr<ScheduleFile> schedule_;
  std::unique_ptr<PosixAppendFile> log_;
  std::unique_ptr<PosixAppendFile> logbook_;
  std::optional<StrengthScale> strength_scale_;
};

}  // namespace korvanta
