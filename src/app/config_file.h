#pragma once
// The panel's configuration file, korvanta.conf: lines "name = value" for
// port, listen, listen-allow (address ranges), listen-secret-file, dir and
// watch-receiver (yes or no); blank lines and lines
// starting with "#" are skipped. A value may stand in quotes ("..." or
// '...'); unquoted, a "#" at its start or after a blank starts a comment.
// It is read before the environment and the command line, which win.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/panel_options.h"
#include "net/peer_address.h"
#include "seams/file_system.h"

namespace korvanta {

struct ConfigFile {
  std::string port;                    // empty: not set
  std::optional<ListenAddress> listen;
  std::string dir;                     // empty: not set
  std::optional<bool> watch_receiver;
  std::vector<net::AddressRange> listen_allow;  // given full control through the port
  std::string listen_secret_file;              // empty: no secret
  friend bool operator==(const ConfigFile&, const ConfigFile&) = default;
};

struct ConfigReading {
  ConfigFile config;
  // Empty when the file was read, or was not there; otherwise one line
  // naming the file (and the line, for a bad one): "FILE:3: ...".
  std::string problem;
  int dir_line = 0;  // the line that set dir, 0 for none
};

// The settings in `text`, read from `file_name`. A value starting with "~/"
// is taken below `home`; dir must then be absolute, since the file is read
// from wherever the panel starts. The first bad line is the problem; a line
// holding a control byte (a NUL among them) is bad, and is told with those
// bytes as "?".
ConfigReading ParseConfigText(std::string_view text, std::string_view file_name,
                              std::string_view home);

// The file at `path` parsed; a missing file (or an empty path) is no
// configuration, and one that cannot be read is a problem. A FIFO or a
// device at the name is never opened in a way that blocks.
ConfigReading ReadConfigFile(FileSystem& files, const std::string& path, std::string_view home);

// The panel's options: the command line's, then the file's listen, and the
// settings directory from --dir, else the file's dir, else where
// FindSettingsDirectory looks; --watch-receiver, else the file's. The port comes in through the command line's
// default (ParseCommandLine), since KORVANTA_PORT stands between the two.
PanelOptions WithConfigFile(FileSystem& files, const CommandLine& line, const ConfigFile& config);

}  // namespace korvanta
