#pragma once
// Answers as rigctld lays them out. The normal form, which rigctl -m 2
// reads: the values one a line, "RPRT n" after a set or on failure. The
// extended form (a prefix before the command): the long name and the
// arguments as a header record, "Key: value" records, "RPRT n" last; '+'
// ends each record with a newline, ';' '|' ',' put the whole answer on one
// line with that character between records.
#include <string>
#include <vector>

#include "net/command_line_parser.h"
#include "net/hamlib_errors.h"

namespace korvanta::net {

struct Answer {
  int code = kOk;
  // The values of a get; for a text answer (dump_state) one block of lines.
  std::vector<std::string> values;
};

std::string FormatAnswer(const Request& request, const Answer& answer);

// "RPRT n" and its newline, for faults outside any command (a bad line).
std::string ReportLine(int code);

}  // namespace korvanta::net
