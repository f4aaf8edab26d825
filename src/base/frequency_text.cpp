#include "base/frequency_text.h"

#include <cctype>

namespace korvanta {
namespace {

constexpr std::int64_t kMostHz = 1'000'000'000'000;  // 1 THz: room for any receiver
constexpr int kMostDigits = 18;                      // fits an int64 with room to scale

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The power of ten a unit multiplies by; nothing for an unknown unit.
std::optional<int> UnitExponent(std::string_view unit) {
  if (unit.empty() || SameLetters(unit, "MHz")) return 6;
  if (SameLetters(unit, "kHz")) return 3;
  if (SameLetters(unit, "Hz")) return 0;
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> ParseFrequencyHz(std::string_view text) {
  text = Trimmed(text);
  std::size_t end = 0;
  std::int64_t digits = 0;  // every digit, the point left out
  int count = 0;
  int decimals = 0;
  bool point = false;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (c >= '0' && c <= '9') {
      if (count == 0 && c == '0' && !point) continue;  // leading zeros carry nothing
      if (++count > kMostDigits) return std::nullopt;
      digits = digits * 10 + (c - '0');
      if (point) ++decimals;
    } else {
      break;
    }
  }
  const std::string_view number = text.substr(0, end);
  if (number.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
  const std::optional<int> exponent = UnitExponent(Trimmed(text.substr(end)));
  if (!exponent) return std::nullopt;
  // Scale by 10^(exponent - decimals), rounding a remainder of half or more up.
  int shift = *exponent - decimals;
  for (; shift > 0; --shift) {
    if (digits > kMostHz) return std::nullopt;
    digits *= 10;
  }
  std::int64_t divisor = 1;
  for (; shift < 0; ++shift) divisor *= 10;
  const std::int64_t hz = (digits + divisor / 2) / divisor;
  if (hz > kMostHz) return std::nullopt;
  return hz;
}

std::string MhzText(std::int64_t hz, int decimals) {
  decimals = decimals < 0 ? 0 : decimals > 6 ? 6 : decimals;
  std::int64_t per_mhz = 1;  // shown units in a megahertz
  for (int d = 0; d < decimals; ++d) per_mhz *= 10;
  const std::int64_t unit = 1'000'000 / per_mhz;  // Hz in the last shown digit
  const std::int64_t rounded = (hz + unit / 2) / unit;
  std::string text = std::to_string(rounded / per_mhz);
  if (decimals > 0) {
    std::string fraction = std::to_string(rounded % per_mhz);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text += "." + fraction;
  }
  return text;
}

}  // namespace korvanta
