/*
 * Turns address text and raw socket bytes into one form, prints it back, and tests it against
 * ranges. Both ways in end in PeerFromBytes, which folds IPv4-mapped IPv6 into plain IPv4, so the
 * same client compares equal however it was seen. Bytes an address does not use stay zero, because
 * equality compares the whole array. Bad text gives an empty optional.
 */
#include "net/peer_address.h"

#include <charconv>
#include <vector>

#include "base/ascii_digits.h"

namespace korvanta::net {
namespace {

// Four decimal parts 0-255, no leading zeros (which some readers take as
// octal), into `out`.
bool ParseV4(std::string_view text, std::uint8_t* out) {
  int part = 0;
  std::size_t at = 0;
  while (part < 4) {
    std::size_t end = at;
    while (end < text.size() && IsAsciiDigit(text[end])) ++end;
    const std::size_t length = end - at;
    // Three digits at most keep the value under 1000, so from_chars cannot overflow. A single "0"
    // passes, "01" does not.
    if (length == 0 || length > 3 || (length > 1 && text[at] == '0')) return false;
    int value = 0;
    std::from_chars(text.data() + at, text.data() + end, value);
    if (value > 255) return false;
    out[part++] = static_cast<std::uint8_t>(value);
    // The text must end with the fourth part, so "1.2.3.4.5" fails here.
    if (part == 4) return end == text.size();
    if (end >= text.size() || text[end] != '.') return false;
    at = end + 1;
  }
  return false;
}

// Groups of one to four hex digits, one "::" at most, an IPv4 tail allowed.
bool ParseV6(std::string_view text, std::uint8_t* out) {
  // Groups before the "::" go to head and those after it to tail; the gap's length is whatever is
  // missing from eight groups.
  std::vector<std::uint16_t> head, tail;
  bool gap = false;
  std::vector<std::uint16_t>* groups = &head;
  std::size_t at = 0;
  // Taken ahead of the loop, which expects a group at its start. "::" alone skips the loop and
  // gives the all-zero address.
  if (text.substr(0, 2) == "::") {
    gap = true;
    groups = &tail;
    at = 2;
  } else if (!text.empty() && text[0] == ':') {
    return false;
  }
  while (at < text.size()) {
    const std::size_t colon = text.find(':', at);
    const std::string_view group = text.substr(at, colon == std::string_view::npos ? text.npos : colon - at);
    if (group.find('.') != std::string_view::npos) {
      // The last 32 bits written as IPv4.
      std::uint8_t v4[4];
      if (colon != std::string_view::npos || !ParseV4(group, v4)) return false;
      groups->push_back(static_cast<std::uint16_t>(v4[0] << 8 | v4[1]));
      groups->push_back(static_cast<std::uint16_t>(v4[2] << 8 | v4[3]));
      at = text.size();
      break;
    }
    // Four digits keep the value within 16 bits. The group is empty when a third colon follows
    // "::".
    if (group.empty() || group.size() > 4) return false;
    int value = 0;
    for (const char c : group) {
      const int digit = HexDigitValue(c);
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    groups->push_back(static_cast<std::uint16_t>(value));
    if (colon == std::string_view::npos) {
      at = text.size();
      break;
    }
    at = colon + 1;
    // A second colon directly after the first is the gap. For "fd00::" the loop then ends with an
    // empty tail.
    if (at < text.size() && text[at] == ':') {
      if (gap) return false;
      gap = true;
      groups = &tail;
      ++at;
    } else if (at == text.size()) {
      return false;  // a lone ':' at the end
    }
  }
  const std::size_t count = head.size() + tail.size();
  // A "::" stands for at least one group, so seven may be written beside it; without one there
  // must be exactly eight.
  if (gap ? count > 7 : count != 8) return false;
  std::size_t index = 0;
  for (const std::uint16_t group : head) {
    out[index++] = static_cast<std::uint8_t>(group >> 8);
    out[index++] = static_cast<std::uint8_t>(group & 0xff);
  }
  // The tail is set against the end: for "fd00::1" it starts at byte 14. The bytes of the gap are
  // not written, so they must already be zero in the caller's buffer.
  index = 16 - 2 * tail.size();
  for (const std::uint16_t group : tail) {
    out[index++] = static_cast<std::uint8_t>(group >> 8);
    out[index++] = static_cast<std::uint8_t>(group & 0xff);
  }
  return true;
}

bool IsV4Mapped(const std::uint8_t* bytes) {
  for (int i = 0; i < 10; ++i) {
    if (bytes[i] != 0) return false;
  }
  return bytes[10] == 0xff && bytes[11] == 0xff;
}

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

PeerAddress PeerFromBytes(const std::uint8_t* bytes, std::size_t count) {
  PeerAddress address;
  if (count == 4) {
    for (int i = 0; i < 4; ++i) address.bytes[i] = bytes[i];
    return address;
  }
  if (count == 16 && IsV4Mapped(bytes)) {
    for (int i = 0; i < 4; ++i) address.bytes[i] = bytes[12 + i];
    return address;
  }
  address.v4 = false;
  for (std::size_t i = 0; i < 16 && i < count; ++i) address.bytes[i] = bytes[i];
  return address;
}

std::optional<PeerAddress> ParsePeerAddress(std::string_view text) {
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  std::uint8_t bytes[16] = {};
  if (ParseV4(text, bytes)) return PeerFromBytes(bytes, 4);
  // A failed ParseV4 can leave a byte behind: "12::5" puts 12 in byte 0. The first IPv6 group then
  // overwrites bytes 0 and 1, so the gap still reads as zeros.
  if (text.find(':') != std::string_view::npos && ParseV6(text, bytes)) return PeerFromBytes(bytes, 16);
  return std::nullopt;
}

bool PeerAddress::IsLoopback() const {
  if (v4) return bytes[0] == 127;
  for (int i = 0; i < 15; ++i) {
    if (bytes[i] != 0) return false;
  }
  return bytes[15] == 1;
}

std::string PeerAddress::Text() const {
  std::string text;
  if (v4) {
    for (int i = 0; i < 4; ++i) {
      if (i > 0) text += '.';
      text += std::to_string(bytes[i]);
    }
    return text;
  }
  int groups[8];
  for (int i = 0; i < 8; ++i) groups[i] = bytes[2 * i] << 8 | bytes[2 * i + 1];
  // The longest run of two or more zero groups becomes "::".
  int best_at = -1, best_length = 1;
  for (int i = 0; i < 8;) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && groups[j] == 0) ++j;
    // Strictly longer, so the first of two equal runs wins, and the starting length of 1 leaves a
    // lone zero group written as "0".
    if (j - i > best_length) {
      best_at = i;
      best_length = j - i;
    }
    i = j;
  }
  for (int i = 0; i < 8; ++i) {
    if (i == best_at) {
      text += "::";
      i += best_length - 1;
      continue;
    }
    if (!text.empty() && text.back() != ':') text += ':';
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (groups[i] >> shift) & 0xf;
      // Skips leading zeros but keeps the last digit: 0x0db8 prints "db8" and 0 prints "0".
      if (leading && digit == 0 && shift > 0) continue;
      leading = false;
      text += kHex[digit];
    }
  }
  return text;
}

bool AddressRange::Contains(const PeerAddress& address) const {
  if (address.v4 != base.v4) return false;
  int bits = prefix_bits;
  for (int i = 0; bits > 0; ++i, bits -= 8) {
    // The last byte may count in part: a /12 leaves 4 bits for the second byte, mask 0xf0. A
    // prefix of 0 skips the loop and matches the whole family.
    const int mask = bits >= 8 ? 0xff : (0xff << (8 - bits)) & 0xff;
    if ((address.bytes[i] & mask) != (base.bytes[i] & mask)) return false;
  }
  return true;
}

std::optional<AddressRange> ParseAddressRange(std::string_view text) {
  const std::size_t slash = text.find('/');
  const std::optional<PeerAddress> base = ParsePeerAddress(text.substr(0, slash));
  if (!base) return std::nullopt;
  // A mapped base has become IPv4 by now, so its prefix is measured against 32.
  const int family_bits = base->v4 ? 32 : 128;
  int prefix = family_bits;
  if (slash != std::string_view::npos) {
    const std::string_view digits = text.substr(slash + 1);
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    for (const char c : digits) {
      if (!IsAsciiDigit(c)) return std::nullopt;
    }
    std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
    if (prefix > family_bits) return std::nullopt;
  }
  // No bit of the address past the prefix may be set.
  for (int bit = prefix; bit < family_bits; ++bit) {
    if (base->bytes[bit / 8] & (0x80 >> (bit % 8))) return std::nullopt;
  }
  return AddressRange{*base, prefix};
}

}  // namespace korvanta::net
