#include "app/port_access_setup.h"

#include <string>

#include "platform/sockets/listen_secret_file.h"

namespace korvanta {
namespace {

// Beside the signal log, when there is one; the name says what it holds.
std::string EventLogPath(const DeskOptions& desk) {
  if (desk.signal_log_path.empty()) return "";
  const std::size_t slash = desk.signal_log_path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : desk.signal_log_path.substr(0, slash + 1);
  return (directory == "." ? std::string("./") : directory) + "korvanta-clients.log";
}

}  // namespace

bool ListensBeyondThisMachine(const ListenAddress& listen) {
  if (listen.address == "localhost" || listen.address == "ip6-localhost") return false;
  const std::optional<net::PeerAddress> address = net::ParsePeerAddress(listen.address);
  return !address || !address->IsLoopback();
}

PortAccessSetup::PortAccessSetup(const ListenAddress& listen, const PanelOptions& options) {
  net::AccessRules rules;
  rules.allow = options.access.allow;
  rules.lease_idle_ms = options.access.lease_idle_ms;
  if (!options.access.secret_file.empty()) rules.secret = ReadListenSecretFile(options.access.secret_file);
  const std::string path = EventLogPath(options.desk);
  // With no file to take them, the events are told after the run, but only
  // when other hosts can reach the port: a port on this machine alone says
  // nothing more than it always did.
  net::PortAccess::Events tell;
  if (!path.empty() || ListensBeyondThisMachine(listen)) {
    events_ = std::make_unique<ClientEventLog>(path);
    tell = [log = events_.get()](const std::string& line) { log->Add(line); };
  }
  access_ = std::make_unique<net::PortAccess>(rules, std::move(tell));
}

}  // namespace korvanta
