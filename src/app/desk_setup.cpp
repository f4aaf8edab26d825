/*
 * Reads the schedule and opens the signal log in the constructor, then lends both to the desk in
 * AttachTo. The desk gets plain pointers to the schedule, the log and the clock held here, so the
 * DeskSetup must outlive the desk's use of them and stay where it is meanwhile. A file that can't
 * be had leaves the constructor as a std::runtime_error.
 */
#include "app/desk_setup.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "desk/schedule_reader.h"
#include "panel/program.h"
#include "seams/file_system.h"

namespace korvanta {
namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read the schedule " + path + ": " + std::strerror(errno));
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read the schedule " + path);
  return bytes;
}

std::string SkippedMessage(const Schedule& schedule) {
  if (schedule.skipped == 0) return {};
  const std::string first = std::to_string(schedule.first_skipped_line);
  if (schedule.skipped == 1) return " Schedule: 1 line not read (line " + first + ").";
  return " Schedule: " + std::to_string(schedule.skipped) + " lines not read (the first is line " +
         first + ").";
}

}  // namespace

DeskSetup::DeskSetup(const DeskOptions& options) : options_(options) {
  if (!options.schedule_path.empty()) schedule_ = ReadSchedule(ReadWholeFile(options.schedule_path));
  if (!options.signal_log_path.empty()) {
    try {
      log_ = std::make_unique<PosixAppendFile>(options.signal_log_path);
    } catch (const FileError& error) {
      // Rethrown as the type the header promises, with the log named in the text.
      throw std::runtime_error(std::string("signal log: ") + error.what());
    }
  }
}

void DeskSetup::AttachTo(Program& program) const {
  ListenersDesk& desk = program.desk;
  desk.correction = options_.correction;
  // With neither a schedule nor a log, the desk gets the correction alone.
  if (!schedule_ && !log_) return;
  desk.utc = &utc_;
  if (schedule_) {
    desk.schedule = &*schedule_;
    desk.start_message = SkippedMessage(*schedule_);
  }
  if (log_) {
    desk.signal_log = log_.get();
    // A log that already holds data is continued without a second header.
    desk.log_header_due = log_->was_empty();
    desk.log_interval = SignalLogInterval(options_.log_interval_ms);
  }
}

}  // namespace korvanta
