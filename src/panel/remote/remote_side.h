#pragma once
// The panel's network side: what the panel keeps for the programs that
// reach the receiver through its network port. They work the panel as the
// operator does, never around it. A program's set is answered at once but
// held (HeldSets) until the panel is back at its command wait and the line
// has drained; then it is carried out as the key that does the same
// (carry_out.h), and a setting the operator changed meanwhile keeps the
// operator's value. A program's strength read is answered from the last
// poll, but only while that reading belongs to the set-up on the receiver
// and no set is held, so no program gets the old frequency's reading. PanelAsRig is how the
// programs see the panel; this object is what it remembers between them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/port_access.h"
#include "panel/remote/held_sets.h"

namespace korvanta {

struct RemoteSide {
  HeldSets held;
  // The panel waits for a command key: held sets may be carried out now.
  // Inside a prompt, a choice, a list, a message or a sweep they wait.
  bool at_command_wait = false;
  // A sweep (T) runs; a held set ends it as a key does.
  bool sweeping = false;

  // Every set up to `sets_clear_through` (HeldSets' tickets) has been
  // carried out or dropped.
  std::uint64_t sets_clear_through = 0;
  // The last reading the panel took, the set-up it was measured under (the
  // link's number), and the sets it is fresh for: every one up to
  // `strength_fresh_through` was on the receiver when it measured.
  std::optional<float> last_strength;
  std::uint64_t last_strength_setup = 0;
  std::uint64_t strength_fresh_through = 0;
  // A program's strength read has waited for a reading fresh for its set;
  // the next poll waits a little for that program's next set.
  bool read_waits_for_fresh = false;

  // Who may change the receiver, and who is connected; null without a port.
  const net::PortAccess* access = nullptr;
  bool show_clients = false;              // --show-clients: the view on the panel
  std::vector<std::string> clients_rows;  // as the view last drew them, empty while hidden

  bool SetEndsSweep() const { return sweeping && !held.Empty(); }
};

}  // namespace korvanta
