/*
 * Turns the simulator's log into one time-ordered list of level commands and tunings, which can
 * then be cut to begin at the first muting. Tunings come straight from event lines, while received
 * bytes are joined into one run and searched for whole commands.
 */
#include "sim_wire_events.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

namespace korvanta::testing {

std::vector<WireEvent> LevelsAndTunings(const std::vector<std::string>& log, std::string_view letters) {
  std::vector<WireEvent> events;
  std::vector<std::pair<double, int>> bytes;  // every byte in, with its line's time
  for (const std::string& line : log) {
    std::istringstream words(line);
    double at = 0;
    std::string kind;
    words >> at >> kind;
    if (kind == "event") {
      std::string what, mhz;
      words >> what >> mhz;
      if (what == "tuned") events.push_back({at, "tuned " + mhz});
    } else if (kind == "in") {
      for (std::string hex; words >> hex;) bytes.emplace_back(at, std::stoi(hex, nullptr, 16));
    }
  }
  // The run crosses log lines, so a command split over two is still found, with the time of its
  // letter: 56 7F 3F 0D 0D gives "V 3F".
  for (std::size_t i = 0; i + 4 < bytes.size(); ++i) {
    const int letter = bytes[i].second;
    if (letters.find(static_cast<char>(letter)) != std::string_view::npos && bytes[i + 1].second == 0x7F &&
        bytes[i + 3].second == 0x0D && bytes[i + 4].second == 0x0D) {
      char text[8];
      std::snprintf(text, sizeof text, "%c %02X", letter, bytes[i + 2].second);
      events.push_back({bytes[i].first, text});
    }
  }
  // Tunings were added first, so at equal times the stable sort leaves them ahead of levels.
  std::stable_sort(events.begin(), events.end(), [](const WireEvent& a, const WireEvent& b) { return a.at < b.at; });
  return events;
}

std::vector<std::string> FromTheFirstMute(const std::vector<WireEvent>& events) {
  std::vector<std::string> what;
  bool scanning = false;
  for (const WireEvent& e : events) {
    // Once set it stays set; without any "V 3F" the result is empty.
    scanning = scanning || e.what == "V 3F";
    if (scanning) what.push_back(e.what);
  }
  return what;
}

}  // namespace korvanta::testing
