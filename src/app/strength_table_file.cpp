/*
 * Reads the table's bytes, parses them into a scale, and turns a failure of either step into one
 * runtime_error naming the path.
 */
#include "app/strength_table_file.h"

#include <stdexcept>

#include "app/schedule_file.h"
#include "desk/strength_table_reader.h"

namespace korvanta {

StrengthScale ReadStrengthTableFile(const std::string& path) {
  const ScheduleRead read = ReadScheduleBytes(path);
  if (!read.file) {
    throw std::runtime_error("cannot read the strength table " + path + ": " + read.reason);
  }
  try {
    return ParseStrengthTable(read.file->bytes);
  } catch (const StrengthTableError& error) {
    // The parser is given the bytes alone, so the path is added here.
    throw std::runtime_error("strength table " + path + ": " + error.what());
  }
}

}  // namespace korvanta
