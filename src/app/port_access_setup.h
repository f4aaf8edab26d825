#pragma once
// The network port's access rules for one run, from its options: who may
// change the receiver, the secret, and where the port's events are told.
#include <memory>

#include "app/panel_options.h"
#include "net/port_access.h"
#include "platform/sockets/client_event_log.h"

namespace korvanta {

class PortAccessSetup {
 public:
  // Reads the secret file, if one is named: a bad one throws
  // std::runtime_error with one line, before the terminal is taken.
  PortAccessSetup(const ListenAddress& listen, const PanelOptions& options);

  net::PortAccess& access() { return *access_; }
  // The events kept for standard error, once the terminal is handed back.
  void TellKept() {
    if (events_) events_->TellKept();
  }

 private:
  std::unique_ptr<ClientEventLog> events_;
  std::unique_ptr<net::PortAccess> access_;
};

// True unless the address can only be reached from this machine (a loopback
// number, or localhost).
bool ListensBeyondThisMachine(const ListenAddress& listen);

}  // namespace korvanta
