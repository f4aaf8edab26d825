#pragma once
// Network addresses as the port judges its clients: where a client comes
// from, and the ranges (CIDR) the operator gives full control to. Parsed
// here rather than by the system, so that the rules are pure and a table
// test covers them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta::net {

struct PeerAddress {
  // IPv4 in the first four bytes; an IPv4 address seen through an IPv6
  // socket (::ffff:a.b.c.d) is taken as the IPv4 address it is.
  bool v4 = true;
  std::array<std::uint8_t, 16> bytes{};

  // 127.0.0.0/8 and ::1: a program on this machine.
  bool IsLoopback() const;
  // "10.99.0.1", "fd00::1" (the shortest IPv6 form).
  std::string Text() const;
  friend bool operator==(const PeerAddress&, const PeerAddress&) = default;
};

// A dotted IPv4 address or an IPv6 address (brackets allowed); nothing for
// anything else, host names included.
std::optional<PeerAddress> ParsePeerAddress(std::string_view text);
// The 4 or 16 bytes of a socket address, as the system gives them.
PeerAddress PeerFromBytes(const std::uint8_t* bytes, std::size_t count);

// An address and a prefix length: "192.168.1.0/24", "fd00::/8", or a lone
// address (all its bits).
struct AddressRange {
  PeerAddress base;
  int prefix_bits = 32;
  bool Contains(const PeerAddress& address) const;
  friend bool operator==(const AddressRange&, const AddressRange&) = default;
};

// Nothing for a bad range: a prefix longer than the family's, bits set
// past the prefix ("10.0.0.1/8" is refused: the operator meant something
// else than what it says), or a bad address.
std::optional<AddressRange> ParseAddressRange(std::string_view text);

}  // namespace korvanta::net
