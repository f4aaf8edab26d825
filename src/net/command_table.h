#pragma once
// The commands of Hamlib's rigctld protocol that this port knows: the ones
// it serves, and the others by name and argument count only, so that their
// arguments are skipped and they are answered "not available".
#include <array>
#include <string_view>

namespace korvanta::net {

enum class CommandId {
  kSetFreq, kGetFreq, kSetMode, kGetMode, kSetVfo, kGetVfo,
  kSetLevel, kGetLevel, kGetSplitVfo, kGetInfo, kGetPowerstat,
  kGetLockMode, kChkVfo, kDumpState, kQuit, kNotServed,
};

// How an answer is laid out (answer_formatter.h).
enum class Shape {
  kReport,       // "RPRT n" only
  kValues,       // one value a line, each with its key in the extended form
  kText,         // a block of lines as it is (dump_state)
  kChkVfoLine,   // one "ChkVFO: n" line in the extended form, as rigctld sends
  kQuitReport,   // "RPRT 0", then the client is closed
};

struct CommandInfo {
  CommandId id;
  char short_name;  // '\0' for commands that only have a long name
  std::string_view long_name;
  int argument_count;
  Shape shape;
  std::array<std::string_view, 2> keys;  // value names for the extended form
};

// A short name is one character; a long name is given without its '\'.
// Both return nullptr for a command this port does not know.
const CommandInfo* FindShortCommand(char name);
const CommandInfo* FindLongCommand(std::string_view name);

}  // namespace korvanta::net
