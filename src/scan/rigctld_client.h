#pragma once
// The few commands of Hamlib's rigctld protocol a scan needs, on a line
// channel to a panel's --listen port or to rigctld itself.
#include <cstdint>
#include <optional>
#include <string>

#include "seams/line_channel.h"

namespace korvanta::scan {

// An answer the protocol does not allow for the command asked: the scan
// cannot trust the conversation any more.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A level read: its value, or the server's RPRT code when it answered one.
struct LevelAnswer {
  std::optional<double> value;
  int report = 0;
};

class RigctldClient {
 public:
  explicit RigctldClient(LineChannel& channel) : channel_(channel) {}

  // "f": the frequency in Hz, 0.1 to 30 MHz; any other answer throws.
  std::int64_t Frequency();
  // "F HZ": the server's RPRT code, 0 when it took the frequency.
  int SetFrequency(std::int64_t hz);
  // "l STRENGTH": dB relative to S9, or the RPRT code of a server that has
  // no reading (-11) or none in time for the frequency just set (-5).
  LevelAnswer Strength();
  // "l RAWSTR": the raw reading; nothing when the server has none.
  std::optional<int> RawStrength();
  // "l AF": the speaker volume, 0 to 1; any other answer throws.
  double SpeakerVolume();
  // "L AF X": the server's RPRT code. `level` is 0 to 1.
  int SetSpeakerVolume(double level);
  // "U MUTE 1|0": the speaker silenced with the line level kept (the
  // panel's port); the RPRT code, -11 from a server that has no such thing.
  int SetSpeakerMute(bool on);

 private:
  // A numeric answer within +-limit, or an RPRT's code; throws for
  // anything else.
  LevelAnswer NumberOrReport(const std::string& command, double limit);
  LineChannel& channel_;
};

// What an RPRT code means, in a few words ("command rejected").
std::string ReportMeaning(int code);

// A server's answer as a message may show it: quoted, made safe for a
// terminal, cut after a few dozen bytes with its length told.
std::string QuotedAnswer(const std::string& answer);

}  // namespace korvanta::scan
