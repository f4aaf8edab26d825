/*
 * Builds the sentences that report how many schedule lines were read or skipped, choosing singular
 * or plural wording; each begins with a blank.
 */
#include "desk/schedule_messages.h"

namespace korvanta {

std::string ScheduleStartMessage(const Schedule& schedule) {
  // Returning here keeps first_skipped_line, which is 0 when nothing was skipped, out of the text.
  if (schedule.skipped == 0) return {};
  const std::string first = std::to_string(schedule.first_skipped_line);
  if (schedule.skipped == 1) return " Schedule: 1 line not read (line " + first + ").";
  return " Schedule: " + std::to_string(schedule.skipped) + " lines not read (the first is line " +
         first + ").";
}

std::string ScheduleReloadedMessage(const Schedule& schedule) {
  const std::size_t read = schedule.entries.size();
  std::string message = " Schedule reloaded: " + std::to_string(read) +
                        (read == 1 ? " line read" : " lines read");
  // The full stop is added in each branch, because the skipped count may still follow after a
  // comma.
  if (schedule.skipped == 0) return message + ".";
  const std::string first = std::to_string(schedule.first_skipped_line);
  if (schedule.skipped == 1) return message + ", 1 not read (line " + first + ").";
  return message + ", " + std::to_string(schedule.skipped) + " not read (the first is line " +
         first + ").";
}

std::string ScheduleNotReloadedMessage(const std::string& reason) {
  return " Schedule not reloaded: " + reason + ".";
}

}  // namespace korvanta
