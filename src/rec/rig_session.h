#pragma once
// What the recorder asks of a rigctld-protocol server beyond the scan's
// commands: the mode on one line, tuning a set-up, the speaker level.
#include <cstdint>
#include <optional>
#include <string>

#include "scan/rigctld_client.h"
#include "seams/line_channel.h"

namespace korvanta::rec {

struct RigSetUp {
  std::int64_t hz = 0;
  std::string mode;  // as the server names it: AM, USB, ...
  int passband_hz = 0;
  bool operator==(const RigSetUp&) const = default;
};

// "get_mode:|Mode: AM|Passband: 8000|RPRT 0", the answer to "|m" (the
// protocol's one-line form), as mode and passband; nothing for any other.
std::optional<RigSetUp> ParseModeAnswer(const std::string& answer);

class RigSession {
 public:
  explicit RigSession(LineChannel& channel) : channel_(channel), client_(channel) {}

  // Frequency, mode and passband; throws ProtocolError or ChannelError.
  RigSetUp Read();
  // "F", then "M" when a mode is given (passband 0 keeps the filter); the
  // first RPRT code that is not 0, else 0.
  int Tune(std::int64_t hz, const std::string& mode, int passband_hz);
  scan::LevelAnswer Strength() { return client_.Strength(); }
  // "U MUTE 1|0": the speaker silenced with the line level kept (the
  // panel's port); the RPRT code, -11 from a server that has no such thing.
  int MuteSpeaker(bool on);

 private:
  LineChannel& channel_;
  scan::RigctldClient client_;
};

}  // namespace korvanta::rec
