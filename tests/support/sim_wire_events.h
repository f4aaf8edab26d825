#pragma once
// What the panel sent the simulated receiver, read from the simulator's log.
#include <string>
#include <string_view>
#include <vector>

namespace korvanta::testing {

struct WireEvent {
  double at = 0;     // the log's time of the line the bytes came in
  std::string what;  // "V 3F", "A 7F", "tuned 7.325000"
};

// In time order: each level command whose letter is in `letters` ("V" the
// speaker, "A" the line level: the letter, 7F, the level byte, CR, CR) as
// "V 3F" with its level byte, and each tuning the simulator took to a new
// frequency as "tuned 7.325000".
std::vector<WireEvent> LevelsAndTunings(const std::vector<std::string>& log, std::string_view letters);

// The events' texts from the first muting ("V 3F") on: a companion's own,
// since the panel's start-up sends the levels too.
std::vector<std::string> FromTheFirstMute(const std::vector<WireEvent>& events);

}  // namespace korvanta::testing
