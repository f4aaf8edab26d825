/*
 * Speaks the rigctld protocol one command and one answer at a time: each method asks the channel,
 * then sorts the answer into a number, an RPRT code or something the protocol does not allow,
 * which becomes a ProtocolError. Reads of a value try the number first and the report second,
 * while sets expect a report and hand its code to the caller, who must check it for 0. Nothing
 * here retries or catches, so a failure of the channel goes straight to the caller.
 */
#include "scan/rigctld_client.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/terminal_safe_text.h"
#include "scan/receiver_range.h"

namespace korvanta::scan {
namespace {

constexpr std::string_view kReport = "RPRT ";
// Enough of an answer to see what it was; the rest is counted.
constexpr std::size_t kQuotedBytes = 60;

bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  while (end != nullptr && (*end == ' ' || *end == '\t' || *end == '\r')) ++end;
  // strtod reads "inf" and "nan" as numbers and turns 1e999 into infinity; isfinite turns them
  // away. Other text after the number, as in "12 dB", fails too.
  return end != nullptr && *end == '\0' && std::isfinite(value);
}

// "RPRT" and a whole number of a few digits; anything else ("RPRT 1e300")
// is not a report.
std::optional<int> ReportCode(const std::string& answer) {
  if (answer.rfind(kReport, 0) != 0) return std::nullopt;
  std::string_view digits = std::string_view(answer).substr(kReport.size());
  while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
  int code = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
  // from_chars must use up all of the text: for "1e300" it stops at the e, so the answer is
  // refused rather than read as code 1.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (code < -kLargestReport || code > kLargestReport) return std::nullopt;
  return code;
}

}  // namespace

std::string QuotedAnswer(const std::string& answer) {
  std::string text = TerminalSafeText(answer);
  if (text.size() <= kQuotedBytes) return "\"" + text + "\"";
  // text[cut] is the first byte left out. If it continues a character, the cut moves back to that
  // character's lead byte: a three-byte character at 59 to 61 gives a cut of 59.
  std::size_t cut = kQuotedBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
  return "\"" + text.substr(0, cut) + "...\" (" + std::to_string(answer.size()) + " bytes)";
}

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
  if (!ParseNumber(answer, hz)) {
    const std::optional<int> code = ReportCode(answer);
    throw ProtocolError(code ? "the server cannot read the frequency (" + ReportMeaning(*code) + ")"
                             : "unexpected answer to f: " + QuotedAnswer(answer));
  }
  // Checked as a real number, before it becomes a whole one.
  if (!(hz >= static_cast<double>(kLowestHz) - 0.5 && hz < static_cast<double>(kHighestHz) + 0.5)) {
    throw ProtocolError("the server answered f with " + QuotedAnswer(answer) +
                        ", not a frequency from 0.1 to 30 MHz the receiver tunes");
  }
  // The half hertz on either side of the range test matches this rounding: a value just under
  // kHighestHz + 0.5 rounds to kHighestHz, so the result stays in the range.
  return std::llround(hz);
}

int RigctldClient::SetFrequency(std::int64_t hz) {
  const std::string answer = channel_.Ask("F " + std::to_string(hz));
  const std::optional<int> code = ReportCode(answer);
  if (!code) throw ProtocolError("unexpected answer to F: " + QuotedAnswer(answer));
  return *code;
}

// Callers test the value, not the report: "RPRT 0" in answer to a read gives no value and a report
// of 0 as well.
LevelAnswer RigctldClient::NumberOrReport(const std::string& command, double limit) {
  const std::string answer = channel_.Ask(command);
  double value = 0;
  if (ParseNumber(answer, value)) {
    if (value < -limit || value > limit) {
      throw ProtocolError("the server answered " + command + " with " + QuotedAnswer(answer) +
                          ", beyond any reading");
    }
    return {value, 0};
  }
  if (const std::optional<int> code = ReportCode(answer)) return {std::nullopt, *code};
  throw ProtocolError("unexpected answer to " + command + ": " + QuotedAnswer(answer));
}

LevelAnswer RigctldClient::Strength() { return NumberOrReport("l STRENGTH", kStrengthLimitDb); }

std::optional<int> RigctldClient::RawStrength() {
  const std::optional<double> raw = NumberOrReport("l RAWSTR", kLargestRaw).value;
  if (!raw) return std::nullopt;
  // The kLargestRaw limit has already made sure that the rounded value fits an int.
  return static_cast<int>(std::lround(*raw));
}

double RigctldClient::SpeakerVolume() {
  const LevelAnswer af = NumberOrReport("l AF", 1);
  if (!af.value) throw ProtocolError("the server cannot read the speaker volume (" + ReportMeaning(af.report) + ")");
  // The limit of 1 lets -1 to 1 through, so the negative half is turned away here.
  if (*af.value < 0) throw ProtocolError("the server answered l AF with a level below 0");
  return *af.value;
}

int RigctldClient::SetSpeakerVolume(double level) {
  char text[32];
  std::snprintf(text, sizeof text, "L AF %.6f", level);
  const std::string answer = channel_.Ask(text);
  const std::optional<int> code = ReportCode(answer);
  if (!code) throw ProtocolError("unexpected answer to L AF: " + QuotedAnswer(answer));
  return *code;
}

int RigctldClient::SetSpeakerMute(bool on) {
  const std::string answer = channel_.Ask(on ? "U MUTE 1" : "U MUTE 0");
  const std::optional<int> code = ReportCode(answer);
  if (!code) throw ProtocolError("unexpected answer to U MUTE: " + QuotedAnswer(answer));
  return *code;
}

}  // namespace korvanta::scan
