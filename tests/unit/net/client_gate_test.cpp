// A session with the port's access rules in front: what a read-only,
// leased or local client gets for each kind of command, and that a refused
// set never reaches the panel.
#include <gtest/gtest.h>

#include <string>

#include "fake_rig_control.h"
#include "net/client_access.h"
#include "net/client_session.h"

namespace korvanta::net {
namespace {

using testing::FakeRigControl;

// Sends bytes as a client would and returns the whole answer. The output is copied before Sent
// reports it as gone, so the next call does not see it again.
std::string Say(ClientSession& session, const std::string& bytes) {
  session.Receive(bytes);
  std::string output(session.Output());
  session.Sent(output.size());
  return output;
}

struct Connected {
  // The address must parse, as the result is dereferenced unchecked. The gate's clock captures
  // this object's own address, so a Connected must not be copied or moved. Port and time are fixed
  // because the client list prints them.
  Connected(PortAccess& access, const char* address)
      : gate(access, access.Connect(*ParsePeerAddress(address), 40000, 0, "2027-01-03T21:00:00Z"),
             [this] { return now_ms; }),
        session(rig, &gate) {}
  // Members are set up in this order: the gate's clock reads now_ms, and the session takes both
  // the rig and the gate, so it has to come last.
  std::int64_t now_ms = 0;
  FakeRigControl rig;
  ClientAccess gate;
  ClientSession session;
};

TEST(ClientGate, SetsAndReadsByRole) {
  AccessRules rules;
  rules.secret = "s3cret";
  // This range covers the client of the remote_allowed_set case only. The other remote clients lie
  // outside it and have to give the secret before they may set anything.
  rules.allow = {*ParseAddressRange("10.99.0.0/24")};
  struct Case {
    const char* name;
    const char* address;
    const char* before;  // sent first, its answer not checked
    const char* line;
    const char* answer;
    bool reaches_panel;
  };
  // A refused command answers RPRT -19, and in the extended form the command is echoed first.
  // Reads are answered for every role and leave no call on the rig, so reaches_panel is true only
  // for sets that were let through.
  const Case cases[] = {
      {"local_set", "127.0.0.1", "", "F 7050000\n", "RPRT 0\n", true},
      {"remote_read", "10.98.0.1", "", "f\n", "7100000\n", false},
      {"remote_open", "10.98.0.1", "", "\\chk_vfo\n", "0\n", false},
      {"remote_set", "10.98.0.1", "", "F 7050000\n", "RPRT -19\n", false},
      {"remote_set_extended", "10.98.0.1", "", "+F 7050000\n", "set_freq: 7050000\nRPRT -19\n", false},
      {"remote_long_set", "10.98.0.1", "", "\\set_mode USB 2400\n", "RPRT -19\n", false},
      {"remote_level_set", "10.98.0.1", "", "L AF 0.1\n", "RPRT -19\n", false},
      {"remote_vfo_set", "10.98.0.1", "", "V VFOB\n", "RPRT -19\n", false},
      {"remote_chain_reads_pass", "10.98.0.1", "", "fv\n", "7100000\nVFOA\n", false},
      {"remote_pass_mark", "10.98.0.1", "", "AOS\n", "RPRT 0\n", false},
      {"remote_allowed_set", "10.99.0.9", "", "F 7050000\n", "RPRT 0\n", true},
      {"remote_authenticated_set", "10.98.0.1", "\\password s3cret\n", "F 7050000\n", "RPRT 0\n", true},
      {"remote_wrong_secret_set", "10.98.0.1", "\\password nope\n", "F 7050000\n", "RPRT -19\n", false},
      {"password_answer", "10.98.0.1", "", "\\password s3cret\n", "RPRT 0\n", false},
      {"wrong_password_answer", "10.98.0.1", "", "\\password x\n", "RPRT -19\n", false},
      {"remote_may_not_list", "10.98.0.1", "", "\\get_clients\n", "RPRT -19\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so that neither a role gained nor a wrong secret counted in one case
    // carries over into the next.
    PortAccess access(rules, nullptr);
    Connected client(access, c.address);
    Say(client.session, c.before);
    EXPECT_EQ(Say(client.session, c.line), c.answer);
    // Checked apart from the answer, because a set could be refused in words and still have been
    // passed on.
    EXPECT_EQ(!client.rig.calls.empty(), c.reaches_panel);
  }
}

TEST(ClientGate, NoSecretMeansThePasswordCommandIsNotOffered) {
  PortAccess access({}, nullptr);
  Connected client(access, "10.98.0.1");
  // Another code than the -19 for a wrong secret: a client can tell that there is no password to
  // give. Remote clients stay read-only, as the next line shows.
  EXPECT_EQ(Say(client.session, "\\password anything\n"), "RPRT -11\n");
  EXPECT_EQ(Say(client.session, "F 7050000\n"), "RPRT -19\n");
}

TEST(ClientGate, TheFifthWrongSecretIsAnsweredThenTheClientIsClosed) {
  AccessRules rules;
  rules.secret = "s3cret";
  PortAccess access(rules, nullptr);
  Connected client(access, "10.98.0.1");
  // Four wrong secrets are each answered and leave the session open; the limit is reached with the
  // fifth.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Say(client.session, "\\password wrong\n"), "RPRT -19\n");
    EXPECT_FALSE(client.session.Closing());
  }
  // A read follows in the same bytes. Only the refusal comes back, so what stands after the fifth
  // wrong secret is no longer answered.
  EXPECT_EQ(Say(client.session, "\\password wrong\nf\n"), "RPRT -19\n");
  EXPECT_TRUE(client.session.Closing());
}

TEST(ClientGate, AProgramOnThisMachineSeesWhoIsConnected) {
  PortAccess access({}, nullptr);
  Connected remote(access, "10.98.0.1");
  // Gives the remote client a last command, which the list shows by its long name, get_freq.
  Say(remote.session, "f\n");
  Connected local(access, "127.0.0.1");
  // Clients are listed in the order they connected, the asking one included, with this very
  // command as its last. A line "done" ends the list.
  EXPECT_EQ(Say(local.session, "\\get_clients\n"),
            "address=10.98.0.1:40000 role=remote read-only since=2027-01-03T21:00:00Z last=get_freq\n"
            "address=127.0.0.1:40000 role=local since=2027-01-03T21:00:00Z last=get_clients\n"
            "done\n");
}

}  // namespace
}  // namespace korvanta::net
