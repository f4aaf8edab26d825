// The value of --listen: "[ADDRESS:]PORT".
#include "app/listen_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <charconv>

namespace korvanta {
namespace {

// Decimal digits only (no sign, no blanks), 1 to 65535.
std::optional<int> PortNumber(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > 65535) return std::nullopt;
  return value;
}

bool IsNumericAddress(int family, const std::string& text) {
  in6_addr buffer{};  // room for either family
  return ::inet_pton(family, text.c_str(), &buffer) == 1;
}

bool IsLabelCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// A host name as the resolver takes one: labels of letters, digits and
// hyphens (not at either end), 1 to 63 characters, joined by dots. Digits
// and dots alone are an IPv4 address and must be a valid one.
bool IsHostName(std::string_view text) {
  if (text.empty() || text.size() > 253) return false;
  if (text.find_first_not_of("0123456789.") == std::string_view::npos) {
    return IsNumericAddress(AF_INET, std::string(text));
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    const std::string_view label = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (const char c : label) {
      if (!IsLabelCharacter(c)) return false;
    }
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(std::string_view text) {
  ListenAddress listen;
  std::string_view port = text;
  if (!text.empty() && text.front() == '[') {
    // An IPv6 address holds colons itself, so it comes in brackets.
    const std::size_t close = text.find("]:");
    if (close == std::string_view::npos) return std::nullopt;
    listen.address = std::string(text.substr(1, close - 1));
    if (!IsNumericAddress(AF_INET6, listen.address)) return std::nullopt;
    port = text.substr(close + 2);
  } else if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    listen.address = std::string(text.substr(0, colon));
    // The name is looked up when the port is bound (getaddrinfo).
    if (!IsHostName(listen.address)) return std::nullopt;
    port = text.substr(colon + 1);
  }
  const std::optional<int> number = PortNumber(port);
  if (!number) return std::nullopt;
  listen.port = *number;
  return listen;
}

}  // namespace korvanta
