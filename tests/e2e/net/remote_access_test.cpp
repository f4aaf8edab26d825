// Clients from another host: the checks in tests/e2e/remote_host run inside
// a private network namespace, where 10.99.0.1 and 10.99.0.2 are addresses
// of this machine that are not loopback. As root the namespace is made
// directly; an ordinary user makes it inside a user namespace of its own.
// Where neither is allowed the test says so and skips.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "network_client.h"
#include "sim_process.h"
#include "temp_dir.h"

namespace korvanta::testing {
namespace {

TEST(RemoteAccess, FromAnotherHost) {
  const std::string unshare = ::geteuid() == 0 ? "unshare -n" : "unshare -rn";
  if (std::system((unshare + " true >/dev/null 2>&1").c_str()) != 0) {
    GTEST_SKIP() << "network namespaces are not allowed here (" << unshare << " true failed)";
  }
  const std::string checks = KORVANTA_REMOTE_HOST_CHECKS;
  // Inside a user namespace the user is root, and tmux refuses the real
  // root's socket folder in /tmp: its sockets go to a folder of the test's.
  TempDir sockets;
  const std::string output = CommandOutput(
      "TMUX_TMPDIR=" + ShellQuote(sockets.path().string()) + " " + unshare +
      " sh -c 'ip link set lo up && ip addr add 10.99.0.1/32 dev lo && "
      "ip addr add 10.99.0.2/32 dev lo && exec \"$0\" --gtest_brief=1' " + ShellQuote(checks));
  EXPECT_NE(output.find("[  PASSED  ] 5 tests."), std::string::npos) << output;
  EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
}

class SecretFile : public ListeningPane {};

// A secret others may read is no secret: the start ends with one line, as
// ssh refuses a key with such permissions.
TEST_F(SecretFile, OneOthersCanReadRefusesTheStart) {
  dir_.Write("secret", "s3cret\n");
  ::chmod((dir_.path() / "secret").c_str(), 0644);
  std::filesystem::create_directories(dir_.path() / "config/korvanta");
  dir_.Write("config/korvanta/korvanta.conf", "listen-secret-file = " + (dir_.path() / "secret").string() + "\n");
  SimProcess sim(dir_.path());
  TmuxSession pane(PanelThenWait("XDG_CONFIG_HOME=" + ShellQuote((dir_.path() / "config").string()),
                                 Listening()),
                   dir_.path());
  ASSERT_TRUE(pane.WaitForText("[ended 1]")) << Dump(pane);
  EXPECT_EQ(dir_.Read("stderr.txt"), "korvanta: listen-secret-file " + (dir_.path() / "secret").string() +
                                         ": permissions 0644 are too open: others may read it (chmod 600 it)\n");
}

}  // namespace
}  // namespace korvanta::testing
