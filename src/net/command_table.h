#pragma once
// The commands of Hamlib's rigctld protocol that this port knows, each with
// the handler that carries it out: the ones it serves, and the others by
// name and argument count only, so that their arguments are skipped and
// they are answered "not available".
#include <array>
#include <string_view>

namespace korvanta::net {

struct Request;
struct Answer;
class RigControl;

// How an answer is laid out (answer_formatter.h).
enum class Shape {
  kReport,       // "RPRT n" only
  kValues,       // one value a line, each with its key in the extended form
  kText,         // a block of lines as it is (dump_state, get_rig_info)
  kReportedText, // a block of lines, then "RPRT n" in both forms (dump_caps)
  kChkVfoLine,   // one "ChkVFO: n" line in the extended form, as rigctld sends
  kQuitReport,   // "RPRT 0", then the client is closed
};

// Who answers a command when the port's access rules stand in front of the
// panel (client_gate.h): the panel, or the rules themselves.
enum class AccessRule {
  kPanel,        // a read, or a set the rules let through or refuse
  kPassword,     // \password: the client presents the secret
  kClientList,   // \get_clients: who is connected
};

// Carries out a complete request on the panel.
using Handler = Answer (*)(const Request& request, RigControl& rig);

struct CommandInfo {
  char short_name;  // '\0' for commands that only have a long name
  std::string_view long_name;
  int argument_count;
  Shape shape;
  std::array<std::string_view, 6> keys;  // value names for the extended form
  Handler run;
  // Takes a VFO name before its arguments ("F VFOA 7074000", "f currVFO"),
  // whatever \chk_vfo answered.
  bool takes_vfo = false;
  // Set for a command that can read the signal strength: whether this
  // request does. After the client's own set such a read waits for a
  // reading taken since.
  bool (*reads_strength)(const Request& request) = nullptr;
  AccessRule access = AccessRule::kPanel;
};

// A short name is one character; a long name is given without its '\'.
// Both return nullptr for a command this port does not know.
const CommandInfo* FindShortCommand(char name);
const CommandInfo* FindLongCommand(std::string_view name);

// The answer to a line that is only "AOS" or "LOS", which satellite
// programs send at a pass's start and end: "RPRT 0", nothing changes.
const CommandInfo& PassMarkCommand();

// A command that would change the receiver: every "RPRT"-only command but
// the pass marks and \password.
bool IsSet(const CommandInfo& command);

}  // namespace korvanta::net
