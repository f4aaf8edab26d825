#pragma once
// One received line into requests. As in rigctld, a line may hold several
// commands ("f m", "fmv", "F 7100000 M USB 2400"), each with its own
// extended-response prefix, and a command that the line ends before all
// its arguments takes the rest of them from the lines that follow. A
// command that acts on a VFO takes a VFO name as its first word when one
// stands there ("F VFOA 7074000", "f currVFO").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/command_table.h"

namespace korvanta::net {

struct Request {
  const CommandInfo* command = nullptr;  // nullptr: not a command we know
  char prefix = '\0';                    // '+', ';', '|', ',' or '\0'
  std::string name;                      // as received, for unknown commands
  std::string vfo;                       // the VFO named, or empty
  std::vector<std::string> arguments;

  bool Complete() const;
};

// The requests of `line` (without its line end), after the missing
// arguments of `waiting` are taken from its start. Only the last request
// may be incomplete; an unknown command ends the line, since its arguments
// cannot be told from the next command.
std::vector<Request> ParseLine(std::string_view line, std::optional<Request> waiting = {});

// True when the line holds only printable ASCII, tabs and carriage returns.
bool IsCommandText(std::string_view line);

}  // namespace korvanta::net
