/*
 * Puts the recorder's requests to the server and checks the answers. Frequency, strength and mute
 * go through client_; the mode goes straight over channel_, the same channel client_ was built on.
 */
#include "rec/rig_session.h"

#include <cstdlib>

namespace korvanta::rec {
namespace {

// The value runs to the next '|': key "Mode" in "|Mode: AM|Passband: 8000" gives "AM". The last
// record has no '|' after it and runs to the end.
std::optional<std::string> Record(const std::string& answer, const std::string& key) {
  const std::string wanted = "|" + key + ": ";
  const std::size_t at = answer.find(wanted);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + wanted.size();
  return answer.substr(from, answer.find('|', from) - from);
}

int ReportCode(const std::string& answer) {
  if (answer.rfind("RPRT ", 0) != 0) throw scan::ProtocolError("unexpected answer: \"" + answer.substr(0, 40) + "\"");
  return std::atoi(answer.c_str() + 5);
}

}  // namespace

std::optional<RigSetUp> ParseModeAnswer(const std::string& answer) {
  if (answer.rfind("get_mode:", 0) != 0 || answer.find("|RPRT 0") == std::string::npos) return std::nullopt;
  const std::optional<std::string> mode = Record(answer, "Mode");
  const std::optional<std::string> passband = Record(answer, "Passband");
  if (!mode || !passband || mode->empty() || mode->size() > 12) return std::nullopt;
  for (char c : *mode) {
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return std::nullopt;
  }
  char* end = nullptr;
  const long width = std::strtol(passband->c_str(), &end, 10);
  // strtol stops at the end of an empty text too, so that case needs its own test. The upper limit
  // also keeps the value within an int.
  if (passband->empty() || *end != '\0' || width < 0 || width > 1'000'000) return std::nullopt;
  return RigSetUp{0, *mode, static_cast<int>(width)};
}

RigSetUp RigSession::Read() {
  const std::int64_t hz = client_.Frequency();
  const std::string answer = channel_.Ask("|m");
  std::optional<RigSetUp> set_up = ParseModeAnswer(answer);
  if (!set_up) throw scan::ProtocolError("unexpected answer to |m: \"" + answer.substr(0, 60) + "\"");
  set_up->hz = hz;
  return *set_up;
}

int RigSession::Tune(std::int64_t hz, const std::string& mode, int passband_hz) {
  // A refused frequency ends it here, with the mode left unsent.
  if (const int code = client_.SetFrequency(hz); code != 0) return code;
  if (mode.empty()) return 0;
  return ReportCode(channel_.Ask("M " + mode + " " + std::to_string(passband_hz)));
}

int RigSession::MuteSpeaker(bool on) { return client_.SetSpeakerMute(on); }

}  // namespace korvanta::rec
