/*
 * Opens or reads each desk file named in the options while the object is built, then lends the
 * results to a Program. AttachTo hands over raw pointers to members and to objects this class
 * owns, so the DeskSetup must outlive the program's use of its desk.
 */
#include "app/desk_setup.h"

#include <stdexcept>
#include <string>

#include "app/strength_table_file.h"
#include "desk/schedule_messages.h"
#include "panel/program.h"
#include "seams/file_system.h"

namespace korvanta {

DeskSetup::DeskSetup(const DeskOptions& options) : options_(options) {
  if (!options.schedule_path.empty()) {
    schedule_ = std::make_unique<ScheduleFile>(options.schedule_path);
  }
  if (!options.logbook_path.empty()) {
    try {
      logbook_ = std::make_unique<PosixAppendFile>(options.logbook_path);
    } catch (const FileError& error) {
      throw std::runtime_error(std::string("logbook: ") + error.what());
    }
  }
  if (!options.strength_table_path.empty()) {
    strength_scale_ = ReadStrengthTableFile(options.strength_table_path);
  }
  if (!options.signal_log_path.empty()) {
    try {
      log_ = std::make_unique<PosixAppendFile>(options.signal_log_path);
    } catch (const FileError& error) {
      throw std::runtime_error(std::string("signal log: ") + error.what());
    }
  }
}

void DeskSetup::AttachTo(Program& program) const {
  ListenersDesk& desk = program.desk;
  desk.correction = options_.correction;
  if (strength_scale_) desk.strength_scale = *strength_scale_;
  // The correction and the strength scale have gone over by now; without a schedule or a log the
  // clock pointer stays as it was.
  if (!schedule_ && !log_ && !logbook_) return;
  desk.utc = &utc_;
  if (schedule_) {
    desk.schedule = &schedule_->schedule();
    desk.schedule_source = schedule_.get();
    desk.start_message = ScheduleStartMessage(schedule_->schedule());
  }
  if (logbook_) {
    desk.logbook = logbook_.get();
    // A logbook that already holds lines gets no second header.
    desk.logbook_header_due = logbook_->was_empty();
  }
  if (log_) {
    desk.signal_log = log_.get();
    desk.log_header_due = log_->was_empty();
    desk.log_interval = SignalLogInterval(options_.log_interval_ms);
  }
}

}  // namespace korvanta
