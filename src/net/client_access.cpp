/*
 * Writes the port's client list as text, for a client on the loopback address only.
 */
#include "net/client_access.h"

namespace korvanta::net {

std::optional<std::string> ClientAccess::ClientsText() const {
  if (!access_.IsLoopback(id_)) return std::nullopt;
  // Qualified because the member of the same name hides the free function.
  return net::ClientsText(access_.Clients());
}

std::string ClientsText(const std::vector<ClientView>& clients) {
  std::string text;
  for (const ClientView& client : clients) {
    // "-" stands in when no command has been recorded.
    text += "address=" + client.address + " role=" + std::string(RoleText(client)) +
            " since=" + client.since + " last=" + (client.last_command.empty() ? "-" : client.last_command) +
            "\n";
  }
  return text + "done\n";
}

}  // namespace korvanta::net
