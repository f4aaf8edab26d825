/*
 * Translates between protocol words and typed values without keeping any state. Parsers return
 * nullopt for text they do not accept and leave the error code to the caller. Whole numbers go
 * through ParseNumber, and ParseMode compares against ModeName, so each rule or spelling has one
 * home.
 */
#include "net/value_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace korvanta::net {

std::optional<double> ParseNumber(std::string_view text) {
  // std::from_chars accepts a leading minus but no plus, so one plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  // Checking ptr refuses trailing characters such as "7100 Hz"; isfinite is needed because
  // from_chars itself accepts "inf" and "nan".
  if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> ParseWholeNumber(std::string_view text) {
  const std::optional<double> value = ParseNumber(text);
  // The limit lies just under the long long maximum of about 9.22e18, since llround has no defined
  // result beyond it.
  if (!value || std::fabs(*value) > 9.0e18) return std::nullopt;
  return std::llround(*value);
}

std::string FixedText(double value) {
  std::array<char, 64> digits{};
  // to_chars writes no terminator and ignores the locale, so the length comes from its end pointer
  // and the decimal sign stays a point.
  const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                  std::chars_format::fixed, 6).ptr;
  return std::string(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

std::optional<Mode> ParseMode(std::string_view token) {
  for (const Mode mode : {Mode::kAm, Mode::kUsb, Mode::kLsb, Mode::kCw}) {
    if (ModeName(mode) == token) return mode;
  }
  return std::nullopt;
}

std::string_view ModeName(Mode mode) {
  switch (mode) {
    case Mode::kAm: return "AM";
    case Mode::kUsb: return "USB";
    case Mode::kLsb: return "LSB";
    case Mode::kCw: return "CW";
  }
  return "";
}

std::string_view VfoName(Vfo vfo) { return vfo == Vfo::kA ? "VFOA" : "VFOB"; }

namespace {

constexpr std::array<std::string_view, 5> kInUseTokens{"currVFO", "VFO", "Main", "RX", "TX"};
// Recognised as VFO names but absent from VfoFromToken: "Sub" passes IsVfoToken, yet resolves to
// nothing, which lets handlers refuse it as an invalid VFO.
constexpr std::array<std::string_view, 9> kOtherTokens{"VFOC", "Sub", "MainA", "MainB", "MainC",
                                                       "SubA", "SubB", "SubC", "MEM"};

template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& tokens, std::string_view token) {
  for (const std::string_view t : tokens) {
    if (t == token) return true;
  }
  return false;
}

}  // namespace

bool IsVfoToken(std::string_view token) {
  return token == "VFOA" || token == "VFOB" || OneOf(kInUseTokens, token) ||
         OneOf(kOtherTokens, token);
}

// The active VFO matters only for the in-use words: with kB active, "Main" gives kB while "VFOA"
// still gives kA.
std::optional<Vfo> VfoFromToken(std::string_view token, Vfo active) {
  if (token == "VFOA") return Vfo::kA;
  if (token == "VFOB") return Vfo::kB;
  if (OneOf(kInUseTokens, token)) return active;
  return std::nullopt;
}

// The codes do not follow the Agc enum's order, so a cast cannot replace this switch; keep it the
// inverse of AgcCode.
std::optional<Agc> AgcFromCode(long long code) {
  switch (code) {
    case 2: return Agc::kFast;
    case 3: return Agc::kSlow;
    case 5: return Agc::kMedium;
    default: return std::nullopt;
  }
}

int AgcCode(Agc agc) {
  switch (agc) {
    case Agc::kFast: return 2;
    case Agc::kSlow: return 3;
    case Agc::kMedium: return 5;
  }
  return 0;
}

}  // namespace korvanta::net
