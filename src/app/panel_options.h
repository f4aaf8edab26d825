#pragma once
// What one run of the panel is told from outside: the command line and the
// environment, read once before anything is opened.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/frequency_correction.h"
#include "net/peer_address.h"

namespace korvanta {

// Where the network control port listens: a numeric IPv4 or IPv6 address
// (IPv6 without its brackets) or a host name, and a port number.
struct ListenAddress {
  std::string address = "127.0.0.1";
  int port = 0;  // 1-65535
  friend bool operator==(const ListenAddress&, const ListenAddress&) = default;
};

// The listener's desk; each part is off unless named.
struct DeskOptions {
  std::string schedule_path;    // --schedule: an EiBi schedule, CSV form
  std::string signal_log_path;  // --log-signal: appended CSV
  std::int64_t log_interval_ms = 1000;  // --log-interval, 0: every poll
  FrequencyCorrection correction;       // --freq-correction
  std::string logbook_path;             // --logbook: receptions appended by the W key
  std::string strength_table_path;      // --strength-table: raw to dBm; empty: built in
  friend bool operator==(const DeskOptions&, const DeskOptions&) = default;
};

// Who may change the receiver through the network port besides programs on
// this machine, which always may.
struct RemoteAccessOptions {
  std::vector<net::AddressRange> allow;  // --listen-allow, listen-allow: full control
  std::string secret_file;               // listen-secret-file: the \password secret
  int max_clients = 16;                  // --max-clients
  std::int64_t lease_idle_ms = 60000;    // --lease-idle
  bool show_clients = false;             // --show-clients: who is on, on the panel
  friend bool operator==(const RemoteAccessOptions&, const RemoteAccessOptions&) = default;
};

struct PanelOptions {
  std::string port_path;           // the receiver's serial device
  std::string settings_dir = ".";  // holds KORVAHST.DAT and KORVABAK.DAT
  std::string trace_path;          // every byte on the line, time-stamped; empty: none
  std::int64_t trace_max_bytes = 64LL * 1024 * 1024;  // --trace-max: rotated once past it
  std::optional<ListenAddress> listen;
  // Where the UUCP lock files go; built in, not a command-line choice.
  std::string lock_directory = "/run/lock";
  // Where the device's stable links (by-id, by-path) are looked for; built in.
  std::string device_links = "/dev/serial";
  bool make_settings_dir = false;  // settings_dir is the user's data directory: the first save makes it
  bool watch_receiver = false;     // --watch-receiver: the no-receiver line and the re-plug watch
  DeskOptions desk;
  RemoteAccessOptions access;
  friend bool operator==(const PanelOptions&, const PanelOptions&) = default;
};

}  // namespace korvanta
