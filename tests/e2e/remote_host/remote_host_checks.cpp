// Clients from another host, run inside a private network namespace where
// 10.99.0.1 and 10.99.0.2 stand on the loopback device: a client that
// connects to one of them comes from it, which is not loopback. Started by
// the e2e test RemoteAccess.FromAnotherHost (tests/e2e/net), never by
// itself: outside such a namespace there is no 10.99.0.1.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "../net/network_client.h"
#include "../panel/program_pane.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

constexpr const char* kSecret = "7c1f0e9a44d2b8";

// A TCP client to `address`: it comes from that address too.
class HostClient {
 public:
  HostClient(const char* address, int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, address, &to.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) Close();
  }
  ~HostClient() { Close(); }
  HostClient(const HostClient&) = delete;
  HostClient& operator=(const HostClient&) = delete;

  // Sends `line` and reads until `expected_lines` lines came back (or 3 s).
  std::string Ask(const std::string& line, int expected_lines = 1) {
    if (fd_ < 0) return "<closed>";
    ::send(fd_, line.data(), line.size(), MSG_NOSIGNAL);
    std::string got;
    int lines = 0;
    while (lines < expected_lines) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 3000) <= 0) break;
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        got += "<closed>";
        break;
      }
      for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // True once the other end has closed (within 3 s).
  bool ClosedByThePanel() {
    if (fd_ < 0) return true;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 3000) <= 0) return false;
    char byte;
    return ::recv(fd_, &byte, 1, 0) == 0;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The sim's received bytes less the strength polls: what changed the
// receiver.
std::string Commands(const SimProcess& sim) {
  std::string bytes = sim.BytesIn();
  for (const std::string poll : {"58 0D 0D ", "58 0D 0D", "58 0D "}) {
    for (std::size_t at; (at = bytes.find(poll)) != std::string::npos;) bytes.erase(at, poll.size());
  }
  return bytes;
}

class RemoteHost : public ProgramPane {
 protected:
  void SetUp() override {
    ProgramPane::SetUp();
    port_ = FreePort();
    dir_.Write("secret", std::string(kSecret) + "\n");
    ::chmod((dir_.path() / "secret").c_str(), 0600);
    std::filesystem::create_directories(dir_.path() / "config/korvanta");
    dir_.Write("config/korvanta/korvanta.conf",
               "listen-secret-file = " + (dir_.path() / "secret").string() + "\n");
  }
  // The panel on every address, 10.99.0.2 given control, the secret set.
  std::string Start(const std::string& more = "") const {
    return Panel("XDG_CONFIG_HOME=" + ShellQuote((dir_.path() / "config").string()),
                 "--listen 0.0.0.0:" + std::to_string(port_) + " --listen-allow 10.99.0.2/32 " + more);
  }
  int port_ = 0;
};

TEST_F(RemoteHost, EachKindOfClientReadsAndOnlyThoseGivenControlSet) {
  SimProcess sim(dir_.path());
  ASSERT_TRUE(sim.running());
  TmuxSession pane(Start("--show-clients"), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  ASSERT_TRUE(pane.WaitForText("=")) << Dump(pane);
  struct Case {
    const char* name;
    const char* address;
    bool authenticate;
    const char* set;
    const char* set_answer;
    const char* tuned_event;  // the sim's, when the set reaches the line
  };
  const Case cases[] = {
      {"loopback", "127.0.0.1", false, "F 7010000\n", "RPRT 0\n", "tuned 7.010000 MHz"},
      {"remote", "10.99.0.1", false, "F 7020000\n", "RPRT -19\n", nullptr},
      {"remote given control", "10.99.0.2", false, "F 7030000\n", "RPRT 0\n", "tuned 7.030000 MHz"},
      {"remote with the secret", "10.99.0.1", true, "F 7040000\n", "RPRT 0\n", "tuned 7.040000 MHz"},
      {"remote, mode", "10.99.0.1", false, "M USB 2400\n", "RPRT -19\n", nullptr},
      {"remote, volume", "10.99.0.1", false, "L AF 0.1\n", "RPRT -19\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Commands(sim);
    HostClient client(c.address, port_);
    // Hamlib's open: every read is answered, whoever asks.
    EXPECT_EQ(client.Ask("\\chk_vfo\n"), "0\n");
    EXPECT_NE(client.Ask("\\dump_state\n", 1).find("16003"), std::string::npos);
    EXPECT_EQ(client.Ask("v\n"), "VFOA\n");
    if (c.authenticate) {
      EXPECT_EQ(client.Ask("\\password " + std::string(kSecret) + "\n"), "RPRT 0\n");
    }
    EXPECT_EQ(client.Ask(c.set), c.set_answer);
    if (c.tuned_event != nullptr) {
      EXPECT_TRUE(Eventually([&] { return sim.Events(c.tuned_event) == 1; }, 5000)) << sim.BytesIn();
    } else {
      // Well past a drained line: nothing but polls went out.
      TmuxSession::Sleep(600);
      EXPECT_EQ(Commands(sim), before);
    }
    if (std::string(c.address) == "10.99.0.1" && !c.authenticate) {
      EXPECT_TRUE(pane.WaitForText("remote read-only")) << Dump(pane);
    }
  }
  EXPECT_TRUE(pane.WaitForText("Port: 0 clients")) << Dump(pane);
  pane.SendKey("Q");
  EXPECT_TRUE(pane.WaitForExit());
}

TEST_F(RemoteHost, OneRemoteControllerAtATimeAndTheLeaseGoesWithItsHolder) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Start(), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  HostClient holder("10.99.0.2", port_);
  HostClient other("10.99.0.1", port_);
  EXPECT_EQ(other.Ask("\\password " + std::string(kSecret) + "\n"), "RPRT 0\n");
  EXPECT_EQ(holder.Ask("F 7110000\n"), "RPRT 0\n");
  EXPECT_EQ(other.Ask("F 7120000\n"), "RPRT -9\n");  // busy: the lease is taken
  HostClient local("127.0.0.1", port_);
  EXPECT_EQ(local.Ask("F 7130000\n"), "RPRT 0\n");  // this machine is never leased
  holder.Close();
  EXPECT_TRUE(Eventually([&] { return other.Ask("F 7140000\n") == "RPRT 0\n"; }, 3000));
  EXPECT_TRUE(Eventually([&] { return sim.Events("tuned 7.140000 MHz") == 1; }, 5000));
  EXPECT_EQ(sim.Events("tuned 7.120000 MHz"), 0);
  pane.SendKey("Q");
  EXPECT_TRUE(pane.WaitForExit());
}

TEST_F(RemoteHost, TenThousandFuzzedSetsFromAReadOnlyClientNeverReachTheLine) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Start(), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  ASSERT_TRUE(pane.WaitForText("=")) << Dump(pane);
  const std::string before = Commands(sim);
  // Each set with its arguments, so that no line waits for the next (a
  // waiting command takes the next line's first word, and the rest of it
  // would be read as commands of their own).
  const struct {
    const char* name;
    int arguments;
  } sets[] = {{"F", 1},       {"\\set_freq", 1}, {"M", 2},         {"\\set_mode", 2}, {"V", 1},
              {"L AF", 1},    {"L AGC", 1},      {"L CWPITCH", 1}, {"L IF", 1},       {"\\set_level AF", 1},
              {"+F", 1},      {";F", 1},         {"F VFOA", 1},    {"S", 2},          {"T", 1},
              {"\\set_ptt", 1}, {"G", 1},        {"E", 1},         {"\\set_vfo", 1},  {"L VFOA AF", 1}};
  const char* const values[] = {"7050000", "USB", "0.3", "5", "600", "1e300", "-1", "nan",
                                "2400",    "CW",  "AM",  "14074000", "x", "0"};
  std::mt19937 random(20270103);
  HostClient client("10.99.0.1", port_);
  std::string answers;
  // A hundred lines at a time, each batch ended by a read of the dial, which
  // is answered as it was, whatever came before.
  for (int batch = 0; batch < 100; ++batch) {
    std::string lines;
    for (int i = 0; i < 100; ++i) {
      const auto& set = sets[random() % std::size(sets)];
      lines += set.name;
      for (int a = 0; a < set.arguments; ++a) lines += std::string(" ") + values[random() % std::size(values)];
      lines += "\n";
    }
    std::string got = client.Ask(lines + "\n\nf\n", 0);
    ASSERT_TRUE(Eventually([&] {
      got += client.Ask("", 1);
      return got.ends_with("1390000\n") || got.ends_with("<closed>");
    }, 5000)) << batch << ": " << got;
    ASSERT_FALSE(got.ends_with("<closed>")) << got;
    answers += got;
  }
  EXPECT_EQ(answers.find("RPRT 0\n"), std::string::npos);
  TmuxSession::Sleep(600);
  EXPECT_EQ(Commands(sim), before);
  EXPECT_TRUE(pane.WaitForRow(9, " F)requency =  1.39000    Up/Down arrows")) << Dump(pane);
  pane.SendKey("Q");
  EXPECT_TRUE(pane.WaitForExit());
}

TEST_F(RemoteHost, FiveWrongSecretsCloseTheClientAndItsAddressWaits) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Start(), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  HostClient guesser("10.99.0.1", port_);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(guesser.Ask("\\password guess\n"), "RPRT -19\n") << i;
  EXPECT_EQ(guesser.Ask("\\password guess\n"), "RPRT -19\n");
  EXPECT_TRUE(guesser.ClosedByThePanel());
  HostClient again("10.99.0.1", port_);
  EXPECT_TRUE(again.ClosedByThePanel());
  HostClient elsewhere("10.99.0.2", port_);
  EXPECT_EQ(elsewhere.Ask("v\n"), "VFOA\n");
  pane.SendKey("Q");
  EXPECT_TRUE(pane.WaitForExit());
}

TEST_F(RemoteHost, HamlibsOwnClientsReadFromAnotherHostAndAreRefusedSets) {
  SimProcess sim(dir_.path());
  TmuxSession pane(Start(), dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  ASSERT_TRUE(pane.WaitForText("=")) << Dump(pane);
  const std::string at = "10.99.0.1:" + std::to_string(port_);
  // rigctl prints Hamlib's text for the refusal among its own lines.
  const std::string rigctl = CommandOutput("rigctl -m 2 -r " + at + " f F 7050000 f");
  EXPECT_TRUE(rigctl.starts_with("1390000\n")) << rigctl;
  EXPECT_TRUE(rigctl.ends_with("\n1390000\n")) << rigctl;
  EXPECT_NE(rigctl.find("Security error password not provided or crypto failure"), std::string::npos) << rigctl;
  const std::string python = CommandOutput(
      "/usr/bin/python3 -c 'import Hamlib,sys\n"
      "Hamlib.rig_set_debug(Hamlib.RIG_DEBUG_NONE)\n"
      "rig = Hamlib.Rig(Hamlib.RIG_MODEL_NETRIGCTL)\n"
      "rig.set_conf(\"rig_pathname\", sys.argv[1])\n"
      "rig.open()\n"
      "print(\"open\", rig.error_status)\n"
      "print(\"get_freq\", int(rig.get_freq()), rig.error_status)\n"
      "rig.set_freq(Hamlib.RIG_VFO_CURR, 7050000)\n"
      "print(\"set_freq\", rig.error_status)\n"
      "print(\"get_freq\", int(rig.get_freq()), rig.error_status)' " + at);
  EXPECT_EQ(python, "open 0\nget_freq 1390000 0\nset_freq -19\nget_freq 1390000 0\n") << python;
  EXPECT_EQ(sim.Events("tuned 7.050000 MHz"), 0);
  pane.SendKey("Q");
  EXPECT_TRUE(pane.WaitForExit());
}

}  // namespace
}  // namespace korvanta::testing
