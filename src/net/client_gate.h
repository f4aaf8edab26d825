#pragma once
// What a client's session asks before a command of that client may act:
// the port's access rules seen from one connection. A session without a
// gate serves everything, as the port always did for programs on this
// machine.
#include <optional>
#include <string>
#include <string_view>

namespace korvanta::net {

class ClientGate {
 public:
  virtual ~ClientGate() = default;
  // Every command, by name, before it runs.
  virtual void Heard(std::string_view command) = 0;
  // kOk, or the code a set is refused with; a refused set never reaches
  // the panel.
  virtual int BeforeSet() = 0;
  virtual int Password(std::string_view secret) = 0;
  // After too many wrong secrets: answered, then closed.
  virtual bool MustClose() const = 0;
  // The clients of the port, one line each, for \get_clients; nothing when
  // this client may not ask.
  virtual std::optional<std::string> ClientsText() const = 0;
};

}  // namespace korvanta::net
