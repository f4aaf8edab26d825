// Who may change the receiver: roles, the secret, the lease and the
// per-address limit, driven with explicit times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/hamlib_errors.h"
#include "net/port_access.h"

namespace korvanta::net {
namespace {

// The text must be a valid address, since the result is dereferenced unchecked.
PeerAddress At(const char* text) { return *ParsePeerAddress(text); }

struct Port {
  // The callback keeps a pointer to this Port, so a Port must stay where it was built and not be
  // copied or moved.
  explicit Port(AccessRules rules = {})
      : access(std::move(rules), [this](const std::string& line) { events.push_back(line); }) {}
  // Declared before access so that it is built first and destroyed last; the callback given to
  // access writes into it.
  std::vector<std::string> events;
  PortAccess access;
};

// Sets only the secret; with the other rules at their defaults, a remote client gains control by
// presenting it.
AccessRules WithSecret(std::string secret) {
  AccessRules rules;
  rules.secret = std::move(secret);
  return rules;
}

TEST(PortAccess, EachKindOfClientGetsItsRoleForSets) {
  AccessRules rules;
  rules.allow = {*ParseAddressRange("10.99.0.0/24")};
  rules.secret = "correct horse";
  struct Case {
    const char* name;
    const char* address;
    const char* secret;  // presented before the set, or nullptr
    int set_answer;
    Role role;
  };
  const Case cases[] = {
      {"loopback", "127.0.0.1", nullptr, kOk, Role::kLocal},
      {"loopback_v6", "::1", nullptr, kOk, Role::kLocal},
      {"remote", "10.98.0.1", nullptr, kSecurityRefused, Role::kRemoteReadOnly},
      {"remote_wrong_secret", "10.98.0.1", "correct", kSecurityRefused, Role::kRemoteReadOnly},
      {"remote_allowed", "10.99.0.7", nullptr, kOk, Role::kRemoteControl},
      {"remote_authenticated", "10.98.0.1", "correct horse", kOk, Role::kRemoteControl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Port for each row, so that no lease, wrong secret or logged line carries over to the
    // next.
    Port port(rules);
    const std::uint64_t id = port.access.Connect(At(c.address), 40000, 0, "t0");
    // Connect answers 0 when it turns a client away, and the calls below need a real id.
    ASSERT_NE(id, 0u);
    port.access.Heard(id, "dump_state", 10);
    if (c.secret != nullptr) port.access.Password(id, c.secret, 20);
    EXPECT_EQ(port.access.BeforeSet(id, 30), c.set_answer);
    ASSERT_EQ(port.access.Clients().size(), 1u);
    EXPECT_EQ(port.access.Clients()[0].role, c.role);
    // "correct" is the wrong secret and also the start of the right one, so one search finds
    // either of them in a logged line.
    for (const std::string& line : port.events) {
      EXPECT_EQ(line.find("correct"), std::string::npos) << "a secret in the log: " << line;
    }
  }
}

TEST(PortAccess, TheSecretCountsOnlyWithinItsTimeFromTheFirstCommand) {
  Port port(WithSecret("s3"));
  const std::uint64_t late = port.access.Connect(At("10.98.0.1"), 1, 0, "");
  port.access.Heard(late, "f", 1000);
  // The time runs from the first command at 1000, not from the connection at 0. 30001 ms later
  // even the right secret is refused, and the client stays read-only.
  EXPECT_EQ(port.access.Password(late, "s3", 1000 + 30001), kSecurityRefused);
  EXPECT_EQ(port.access.BeforeSet(late, 40000), kSecurityRefused);
  // Silence before the first command does not count against the client.
  const std::uint64_t quiet = port.access.Connect(At("10.98.0.2"), 1, 0, "");
  port.access.Heard(quiet, "password", 100000);
  EXPECT_EQ(port.access.Password(quiet, "s3", 100000), kOk);
  EXPECT_EQ(port.access.BeforeSet(quiet, 100001), kOk);
}

TEST(PortAccess, FiveWrongSecretsCloseTheClientAndItsAddressWaits) {
  Port port(WithSecret("s3"));
  const std::uint64_t id = port.access.Connect(At("10.98.0.1"), 1, 0, "");
  // MustClose is asked before each attempt, so the last pass shows that four wrong secrets are not
  // yet enough; the fifth, at time 5, tips it.
  for (int i = 1; i <= 5; ++i) {
    EXPECT_FALSE(port.access.MustClose(id)) << i;
    EXPECT_EQ(port.access.Password(id, "guess" + std::to_string(i), i), kSecurityRefused);
  }
  EXPECT_TRUE(port.access.MustClose(id));
  port.access.Disconnect(id);
  // The wait outlives the disconnected client and belongs to the address. The fifth wrong secret
  // came at 5, so 59999 is 59994 ms later and still refused, while 60010 is 60005 ms later and let
  // in.
  EXPECT_EQ(port.access.Connect(At("10.98.0.1"), 2, 59999, ""), 0u);
  EXPECT_NE(port.access.Connect(At("10.98.0.3"), 2, 59999, ""), 0u);  // others are not punished
  EXPECT_NE(port.access.Connect(At("10.98.0.1"), 3, 60010, ""), 0u);
  // A program on this machine is never closed for a wrong secret.
  const std::uint64_t local = port.access.Connect(At("127.0.0.1"), 4, 0, "");
  for (int i = 0; i < 10; ++i) port.access.Password(local, "x", i);
  EXPECT_FALSE(port.access.MustClose(local));
}

TEST(PortAccess, OneRemoteControllerHoldsTheLeaseUntilItGoesOrFallsSilent) {
  AccessRules rules;
  rules.allow = {*ParseAddressRange("10.0.0.0/8")};
  rules.lease_idle_ms = 60000;
  Port port(rules);
  const std::uint64_t first = port.access.Connect(At("10.0.0.1"), 1, 0, "");
  const std::uint64_t second = port.access.Connect(At("10.0.0.2"), 1, 0, "");
  const std::uint64_t local = port.access.Connect(At("127.0.0.1"), 1, 0, "");
  EXPECT_EQ(port.access.BeforeSet(first, 1000), kOk);
  // kRejected, not kSecurityRefused: this client may control the receiver, but another one holds
  // the lease.
  EXPECT_EQ(port.access.BeforeSet(second, 2000), kRejected);
  EXPECT_EQ(port.access.BeforeSet(local, 2000), kOk);  // loopback is never leased
  EXPECT_EQ(port.access.BeforeSet(first, 50000), kOk);  // each set renews it
  // The set at 50000 moved the end of the lease to 50000 + 60000 = 110000, so this is one
  // millisecond early. A refused set neither takes the lease nor extends it.
  EXPECT_EQ(port.access.BeforeSet(second, 109999), kRejected);
  EXPECT_EQ(port.access.BeforeSet(second, 110000), kOk);  // 60 s after the holder's last set
  EXPECT_EQ(port.access.BeforeSet(first, 110001), kRejected);
  port.access.Disconnect(second);
  // Disconnecting frees the lease at once; otherwise the second client's set at 110000 would hold
  // it until 170000.
  EXPECT_EQ(port.access.BeforeSet(first, 110003), kOk);
  int holders = 0;
  // Adds up the flags of the two clients still connected; the local one has made a set too but
  // holds no lease.
  for (const ClientView& client : port.access.Clients()) holders += client.lease_holder;
  EXPECT_EQ(holders, 1);
}

TEST(PortAccess, AtMostFourClientsFromOneRemoteAddress) {
  Port port;
  // The ports differ, so the limit goes by address alone. Nobody disconnects, so all four still
  // count when the fifth tries.
  for (int i = 0; i < 4; ++i) EXPECT_NE(port.access.Connect(At("10.0.0.1"), i, 0, ""), 0u);
  EXPECT_EQ(port.access.Connect(At("10.0.0.1"), 9, 0, ""), 0u);
  EXPECT_NE(port.access.Connect(At("10.0.0.2"), 9, 0, ""), 0u);
  for (int i = 0; i < 8; ++i) EXPECT_NE(port.access.Connect(At("127.0.0.1"), i, 0, ""), 0u);
}

TEST(PortAccess, AFloodOfRefusedSetsIsToldOnceAndCounted) {
  Port port;
  const std::uint64_t id = port.access.Connect(At("10.0.0.1"), 5, 0, "");
  // Every one of these sets is refused, but only the first writes a line; the total appears when
  // the client disconnects.
  for (int i = 0; i < 10000; ++i) port.access.BeforeSet(id, i);
  port.access.Disconnect(id);
  // Must stop here on a mismatch, since the lines below index the events.
  ASSERT_EQ(port.events.size(), 3u);
  EXPECT_EQ(port.events[0], "10.0.0.1:5 connect remote read-only");
  EXPECT_EQ(port.events[1], "10.0.0.1:5 set refused: read-only");
  EXPECT_EQ(port.events[2], "10.0.0.1:5 disconnect (10000 sets refused)");
}

TEST(SecretsMatch, OnlyTheWholeSecret) {
  EXPECT_TRUE(SecretsMatch("abc", "abc"));
  EXPECT_FALSE(SecretsMatch("abd", "abc"));
  EXPECT_FALSE(SecretsMatch("ab", "abc"));
  EXPECT_FALSE(SecretsMatch("abcd", "abc"));
  EXPECT_FALSE(SecretsMatch("", ""));  // no secret is never a match
  // The explicit length keeps the NUL in the string; read as a C string it would end there and
  // equal "ab".
  EXPECT_FALSE(SecretsMatch(std::string("ab\0", 3), "ab"));
}

}  // namespace
}  // namespace korvanta::net
