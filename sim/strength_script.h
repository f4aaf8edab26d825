#pragma once
// A scripted band for the simulated receiver: which signal is on which
// frequency when, so that a scan's stops and resumes can be tested against
// known times. One signal a line, blanks between the fields, "#" to the
// line's end a comment:
//   KHZ FROM TO STRENGTH
// KHZ the frequency (heard within 1 kHz of it), FROM and TO seconds since
// the script took effect (TO may be "inf"; on from FROM, off at TO), and
// STRENGTH the strength value while on (0-32895). With a script in force,
// the scripted signals are all there is besides the noise.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta::sim {

struct ScriptedSignal {
  double khz = 0;
  double from_s = 0;
  double to_s = 0;
  double strength = 0;
};

// The signals of a script, or nothing with `problem` naming the line.
std::optional<std::vector<ScriptedSignal>> ParseStrengthScript(std::string_view text, std::string& problem);

// The strength value at `tuned_mhz`, `seconds` into the script: the
// strongest signal on then within 1 kHz, 0 where none is.
double ScriptedStrength(const std::vector<ScriptedSignal>& signals, double tuned_mhz, double seconds);

// A script file, read again whenever it changes (a test can turn a signal
// off at a moment it knows); a changed file that cannot be read leaves the
// signals as they were, told once on standard error.
class StrengthScriptFile {
 public:
  // Throws std::runtime_error when the file cannot be read at the start.
  explicit StrengthScriptFile(std::string path);
  double At(double tuned_mhz, double seconds);

 private:
  bool Changed();
  std::string path_;
  std::vector<ScriptedSignal> signals_;
  long long stamp_[3] = {0, 0, 0};  // modification time (ns), size, inode
};

}  // namespace korvanta::sim
