// Addresses and ranges as the operator writes them and as sockets report
// clients, worked out by hand.
#include <gtest/gtest.h>

#include "net/peer_address.h"

namespace korvanta::net {
namespace {

// Each accepted row fixes both the parse and the spelling. Of the two equal zero runs in
// 2001:db8:0:0:1:0:0:1 only the first becomes "::", and an IPv4-mapped address comes out as plain
// IPv4 and still counts as loopback.
TEST(PeerAddress, TextsReadBackInTheirShortestForm) {
  struct Case {
    const char* text;
    const char* shown;  // nullptr: refused
    bool loopback;
  };
  const Case cases[] = {
      {"10.99.0.1", "10.99.0.1", false},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.8.9.10", "127.8.9.10", true},
      {"0.0.0.0", "0.0.0.0", false},
      {"::1", "::1", true},
      {"[::1]", "::1", true},
      {"::", "::", false},
      {"fd00:0:0:0:0:0:0:1", "fd00::1", false},
      {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1", false},
      {"fe80::1:2", "fe80::1:2", false},
      {"::ffff:10.99.0.1", "10.99.0.1", false},  // an IPv4 client on a dual socket
      {"::ffff:127.0.0.1", "127.0.0.1", true},
      {"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8", false},
      {"256.1.1.1", nullptr, false},
      {"010.1.1.1", nullptr, false},
      {"1.2.3", nullptr, false},
      {"1.2.3.4.5", nullptr, false},
      {"localhost", nullptr, false},
      {"1::2::3", nullptr, false},
      {"1:2:3:4:5:6:7:8:9", nullptr, false},
      {"12345::", nullptr, false},
      {":1", nullptr, false},
      {"1:", nullptr, false},
      {"", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<PeerAddress> address = ParsePeerAddress(c.text);
    if (c.shown == nullptr) {
      EXPECT_FALSE(address);
      continue;
    }
    // Leaves the whole test if a row does not parse, because the lines below dereference the
    // optional.
    ASSERT_TRUE(address);
    EXPECT_EQ(address->Text(), c.shown);
    EXPECT_EQ(address->IsLoopback(), c.loopback);
  }
}

TEST(AddressRange, HoldsExactlyTheAddressesOfItsPrefix) {
  struct Case {
    const char* range;
    const char* address;
    bool inside;
  };
  const Case cases[] = {
      {"10.99.0.0/16", "10.99.255.1", true},
      {"10.99.0.0/16", "10.98.0.1", false},
      {"10.99.0.1", "10.99.0.1", true},
      {"10.99.0.1", "10.99.0.2", false},
      {"192.168.1.128/25", "192.168.1.200", true},
      {"192.168.1.128/25", "192.168.1.127", false},
      {"0.0.0.0/0", "8.8.8.8", true},
      {"0.0.0.0/0", "fd00::1", false},  // one family never holds the other's
      {"fd00::/8", "fd12:3456::1", true},
      {"fd00::/8", "fe80::1", false},
      {"::/0", "10.0.0.1", false},
      {"2001:db8::/127", "2001:db8::1", true},
      {"2001:db8::/127", "2001:db8::2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.range) + " " + c.address);
    const std::optional<AddressRange> range = ParseAddressRange(c.range);
    ASSERT_TRUE(range);
    // The address is dereferenced unchecked, so every address in the table must itself parse.
    EXPECT_EQ(range->Contains(*ParsePeerAddress(c.address)), c.inside);
  }
}

TEST(AddressRange, RefusesWhatDoesNotSayOneRange) {
  for (const char* text : {"10.0.0.1/8", "10.0.0.0/33", "10.0.0.0/", "10.0.0.0/x", "fd00::/129",
                           "fd00::1/8", "host.example/24", "/8", "10.0.0.0/8/8"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseAddressRange(text));
  }
}

}  // namespace
}  // namespace korvanta::net
