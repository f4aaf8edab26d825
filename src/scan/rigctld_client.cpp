/*
 * Sends each command as one Ask on the channel and reads the answer as a plain number or as RPRT
 * with a code; an answer that is neither throws ProtocolError. The methods differ in how they
 * treat a code: SetFrequency returns it, Strength hands it on in its LevelAnswer, RawStrength
 * turns it into an empty value and Frequency throws.
 */
#include "scan/rigctld_client.h"

#include <cmath>
#include <cstdlib>

namespace korvanta::scan {
namespace {

// The blank belongs to the prefix; ReportCode skips these 5 characters by number, so the two must
// change together.
constexpr const char* kReport = "RPRT ";

bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  while (end != nullptr && (*end == ' ' || *end == '\t' || *end == '\r')) ++end;
  // Only blanks may follow the number: "7100000\r" passes, "12abc" does not. strtod also accepts
  // "inf" and "nan", which are refused here because the callers round the value to an integer.
  return end != nullptr && *end == '\0' && std::isfinite(value);
}

// Empty means the answer is no report at all, which keeps it apart from code 0, a success.
std::optional<int> ReportCode(const std::string& answer) {
  if (answer.rfind(kReport, 0) != 0) return std::nullopt;
  double code = 0;
  if (!ParseNumber(answer.substr(5), code)) return std::nullopt;
  return static_cast<int>(code);
}

}  // namespace

std::string ReportMeaning(int code) {
  switch (code) {
    case 0: return "done";
    case -1: return "invalid parameter";
    case -4: return "not implemented";
    case -5: return "timed out";
    case -6: return "I/O error";
    case -9: return "command rejected";
    case -11: return "feature not available";
    default: return "error " + std::to_string(code);
  }
}

std::int64_t RigctldClient::Frequency() {
  const std::string answer = channel_.Ask("f");
  double hz = 0;
  // Only a number will do here: even RPRT 0 throws, since it carries no frequency.
  if (!ParseNumber(answer, hz)) {
    const std::optional<int> code = ReportCode(answer);
    throw ProtocolError(code ? "the server cannot read the frequency (" + ReportMeaning(*code) + ")"
                             : "unexpected answer to f: \"" + answer + "\"");
  }
  return std::llround(hz);
}

int RigctldClient::SetFrequency(std::int64_t hz) {
  const std::string answer = channel_.Ask("F " + std::to_string(hz));
  const std::optional<int> code = ReportCode(answer);
  if (!code) throw ProtocolError("unexpected answer to F: \"" + answer + "\"");
  return *code;
}

LevelAnswer RigctldClient::NumberOrReport(const std::string& command) {
  const std::string answer = channel_.Ask(command);
  double value = 0;
  if (ParseNumber(answer, value)) return {value, 0};
  if (const std::optional<int> code = ReportCode(answer)) return {std::nullopt, *code};
  throw ProtocolError("unexpected answer to " + command + ": \"" + answer + "\"");
}

LevelAnswer RigctldClient::Strength() { return NumberOrReport("l STRENGTH"); }

std::optional<int> RigctldClient::RawStrength() {
  // The code is dropped, so a server without raw readings does not stop the caller; a malformed
  // answer still throws.
  const std::optional<double> raw = NumberOrReport("l RAWSTR").value;
  if (!raw) return std::nullopt;
  return static_cast<int>(std::lround(*raw));
}

}  // namespace korvanta::scan
