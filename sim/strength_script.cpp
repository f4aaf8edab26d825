/*
 * Reads a text script of timed signals and tells how strong the band is at a given frequency and
 * moment. The constructor loads the file and throws if it cannot; after that each call of At first
 * compares the file's stamp, parses the file again if it differs, and then searches the signals in
 * force. A new list replaces the old one only when the whole file parses, so an edit half done
 * never empties the band.
 */
#include "strength_script.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace korvanta::sim {
namespace {

constexpr double kHeardWithinKhz = 1.0;
constexpr double kLargestStrength = 255.0 * 128 + 255;

// strtod reads "inf" and "nan" by itself and turns 1e999 into infinity; the finite test refuses
// them all, so infinity gets in only through the branch above.
bool Number(const std::string& word, double& value, bool inf_allowed) {
  if (inf_allowed && word == "inf") {
    value = INFINITY;
    return true;
  }
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  return !word.empty() && *end == '\0' && std::isfinite(value);
}

// Nothing means the file could not be opened; an empty file gives an empty string, which is a
// valid script without signals.
std::optional<std::string> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::optional<std::vector<ScriptedSignal>> ParseStrengthScript(std::string_view text, std::string& problem) {
  std::vector<ScriptedSignal> signals;
  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Cut before the split, so a line holding only a comment has no words and is skipped, though
    // it still counts in the line number.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.empty()) continue;
    ScriptedSignal s;
    // The count is tested first because the tests after it index four words.
    if (words.size() != 4 || !Number(words[0], s.khz, false) || !Number(words[1], s.from_s, false) ||
        !Number(words[2], s.to_s, true) || !Number(words[3], s.strength, false) || s.strength < 0 ||
        s.strength > kLargestStrength || s.to_s < s.from_s) {
      problem = "line " + std::to_string(number) + ": not KHZ FROM TO STRENGTH (FROM <= TO, STRENGTH 0-32895)";
      return std::nullopt;
    }
    signals.push_back(s);
  }
  return signals;
}

// Tuned to 9.400 MHz, a signal on 9400.5 kHz is heard and one on 9401.5 is not. The end is
// exclusive: of two signals running 0 to 10 and 10 to 20, only the second is on at 10.
double ScriptedStrength(const std::vector<ScriptedSignal>& signals, double tuned_mhz, double seconds) {
  double strongest = 0;
  for (const ScriptedSignal& s : signals) {
    if (std::abs(tuned_mhz * 1000 - s.khz) > kHeardWithinKhz) continue;
    if (seconds >= s.from_s && seconds < s.to_s && s.strength > strongest) strongest = s.strength;
  }
  return strongest;
}

StrengthScriptFile::StrengthScriptFile(std::string path) : path_(std::move(path)) {
  // The stamp is taken before the read, so an edit that lands between the two still shows as a
  // change at the next At.
  Changed();
  const std::optional<std::string> text = ReadAll(path_);
  if (!text) throw std::runtime_error("cannot read the strength script " + path_);
  std::string problem;
  std::optional<std::vector<ScriptedSignal>> signals = ParseStrengthScript(*text, problem);
  if (!signals) throw std::runtime_error(path_ + ": " + problem);
  signals_ = std::move(*signals);
}

bool StrengthScriptFile::Changed() {
  struct stat now {};
  // A file that is missing for a moment counts as unchanged, and the old stamp stays.
  if (::stat(path_.c_str(), &now) != 0) return false;
  const long long stamp[3] = {static_cast<long long>(now.st_mtim.tv_sec) * 1'000'000'000 + now.st_mtim.tv_nsec,
                              static_cast<long long>(now.st_size), static_cast<long long>(now.st_ino)};
  const bool changed = stamp[0] != stamp_[0] || stamp[1] != stamp_[1] || stamp[2] != stamp_[2];
  // Stored before anyone has parsed the file, so a broken script is reported once and not at every
  // call.
  for (int i = 0; i < 3; ++i) stamp_[i] = stamp[i];
  return changed;
}

double StrengthScriptFile::At(double tuned_mhz, double seconds) {
  if (Changed()) {
    std::string problem;
    const std::optional<std::string> text = ReadAll(path_);
    std::optional<std::vector<ScriptedSignal>> signals =
        text ? ParseStrengthScript(*text, problem) : std::nullopt;
    if (signals) {
      signals_ = std::move(*signals);
    } else {
      std::fprintf(stderr, "korvanta-sim: %s: %s; the signals stay as they were\n", path_.c_str(),
                   text ? problem.c_str() : "cannot be read");
    }
  }
  return ScriptedStrength(signals_, tuned_mhz, seconds);
}

}  // namespace korvanta::sim
