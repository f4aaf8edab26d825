// The network control port's sockets: many clients, long lines, floods,
// clients that never read or vanish mid-line. Served the way the panel's
// waits serve them, through the poller.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "fake_rig_control.h"
#include "platform/sockets/network_listener.h"

namespace korvanta {
namespace {

class Client {
 public:
  explicit Client(int port, int receive_buffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receive_buffer > 0) {
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~Client() { Close(); }
  bool connected() const { return connected_; }
  void Send(const std::string& bytes) const {
    ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
  // What has arrived, without waiting; "" at end of file sets closed().
  std::string Take() {
    std::string got;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n > 0) {
        got.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n == 0) closed_ = true;
      return got;
    }
  }
  bool closed() const { return closed_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

class NetworkPortTest : public ::testing::Test {
 protected:
  // Serves as a panel wait would, until `done` or two seconds.
  bool ServeUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
      poller.WaitOnce(5);
      if (done()) return true;
    }
    return done();
  }
  std::string AnswerTo(Client& client, const std::string& line, std::size_t length) {
    client.Send(line);
    std::string got;
    ServeUntil([&] {
      got += client.Take();
      return got.size() >= length;
    });
    return got;
  }

  Poller poller;
  TcpListener listener{"127.0.0.1", 0};
  net::testing::FakeRigControl rig;
  NetworkListener port{poller, listener, rig};
};

TEST_F(NetworkPortTest, EightClientsAtOnceAreEachAnswered) {
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < 8; ++i) {
    clients.push_back(std::make_unique<Client>(listener.port()));
    ASSERT_TRUE(clients.back()->connected());
  }
  for (auto& c : clients) c->Send("f\n");
  std::vector<std::string> got(clients.size());
  ServeUntil([&] {
    bool all = true;
    for (std::size_t i = 0; i < clients.size(); ++i) {
      got[i] += clients[i]->Take();
      all = all && got[i] == "7100000\n";
    }
    return all;
  });
  for (const std::string& answer : got) EXPECT_EQ(answer, "7100000\n");
  EXPECT_EQ(port.clients(), 8u);
}

TEST_F(NetworkPortTest, HostileInputIsRefusedAndTheNextLineStillServed) {
  Client client(listener.port());
  const struct {
    const char* what;
    std::string sent;
    std::string answer;
  } cases[] = {
      {"too long", std::string(2000, 'f') + "\nf\n", "RPRT -8\n7100000\n"},
      {"binary", std::string("\x01\xff\x80\n", 4) + "f\n", "RPRT -8\n7100000\n"},
      {"partial then the rest", "f", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnswerTo(client, c.sent, c.answer.size()), c.answer) << c.what;
  }
  EXPECT_EQ(AnswerTo(client, "\n", 8), "7100000\n");  // ends the partial "f"
}

TEST_F(NetworkPortTest, AClientThatNeverReadsIsDroppedAndOthersGoOn) {
  Client reader(listener.port());
  Client flooder(listener.port(), 4096);
  ASSERT_TRUE(ServeUntil([&] { return port.clients() == 2; }));
  // Commands without end, answers never read: past the socket buffers and
  // the session's bound the flooder is dropped.
  std::string flood;
  for (int i = 0; i < 2000; ++i) flood += "f\n";
  EXPECT_TRUE(ServeUntil([&] {
    flooder.Send(flood);
    return port.clients() < 2;
  }));
  EXPECT_EQ(AnswerTo(reader, "f\n", 8), "7100000\n");
}

TEST_F(NetworkPortTest, AClientGoneMidLineOrAfterQIsClosed) {
  {
    Client gone(listener.port());
    gone.Send("F 71");
    ServeUntil([&] { return port.clients() == 1; });
  }
  ASSERT_TRUE(ServeUntil([&] { return port.clients() == 0; }));
  EXPECT_TRUE(rig.calls.empty());  // the cut line was never carried out

  Client quitter(listener.port());
  EXPECT_EQ(AnswerTo(quitter, "q\n", 7), "RPRT 0\n");
  EXPECT_TRUE(ServeUntil([&] { return port.clients() == 0; }));
}

// Sixteen clients that connect and never ask hold every place; the next one
// is closed while they are fresh, and takes the place of the one longest
// silent once that one has been silent for the idle time (a second here). A
// client that keeps asking is never the one to go.
TEST_F(NetworkPortTest, TheLongestSilentOfSixteenClientsMakesRoomOnceIdleLongEnough) {
  TcpListener full_listener("127.0.0.1", 0);
  NetworkListener full(poller, full_listener, rig, 1000);
  const int at = full_listener.port();
  Client asking(at);  // the first to come, and the one that keeps asking
  std::vector<std::unique_ptr<Client>> silent;
  for (int i = 0; i < 15; ++i) silent.push_back(std::make_unique<Client>(at));
  ASSERT_TRUE(ServeUntil([&] { return full.clients() == 16; }));

  Client early(at);  // all sixteen are fresh: no room
  ASSERT_TRUE(ServeUntil([&] {
    early.Take();
    return early.closed();
  }));
  EXPECT_EQ(full.clients(), 16u);

  // 1.25 s on, "asking" has asked every 250 ms; the others said nothing.
  std::string answers;
  for (int i = 0; i < 5; ++i) {
    asking.Send("f\n");
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    ServeUntil([&] {
      answers += asking.Take();
      return std::chrono::steady_clock::now() >= until;
    });
  }
  EXPECT_EQ(answers, "7100000\n7100000\n7100000\n7100000\n7100000\n");

  Client late(at);
  std::string got;
  late.Send("f\n");
  ASSERT_TRUE(ServeUntil([&] {
    got += late.Take();
    return got == "7100000\n";
  })) << got;
  EXPECT_EQ(full.clients(), 16u);
  // The first silent one came first, so it was the longest silent: closed.
  ASSERT_TRUE(ServeUntil([&] {
    silent.front()->Take();
    return silent.front()->closed();
  }));
  for (std::size_t i = 1; i < silent.size(); ++i) {
    silent[i]->Take();
    EXPECT_FALSE(silent[i]->closed()) << i;
  }
  EXPECT_EQ(AnswerTo(asking, "f\n", 8), "7100000\n");
}

// A strength read after the client's own set waits for a fresh reading. One
// that comes within the bound is answered; when none comes (the panel does
// not poll while the operator is in a prompt) the read is answered "timed
// out" once the bound has passed, never from the old frequency's reading,
// and the client's next read waits again. Other clients read at once.
TEST_F(NetworkPortTest, AStrengthReadAfterASetGetsAFreshValueOrTimesOut) {
  struct Case {
    const char* name;
    std::int64_t fresh_after_ms;  // when a fresh reading comes; -1: never
    const char* answer;
    std::int64_t earliest_ms, latest_ms;
  };
  constexpr std::int64_t kBound = NetworkListener::kFreshStrengthBoundMs;
  const Case cases[] = {
      {"a fresh poll after 200 ms", 200, "0\n", 200, kBound - 100},
      {"no fresh poll", -1, "RPRT -5\n", kBound, kBound + 400},
  };
  rig.strength_lags = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Client scanner(listener.port());
    Client other(listener.port());
    ASSERT_EQ(AnswerTo(scanner, "F 7100000\n", 7), "RPRT 0\n");
    const std::int64_t asked = poller.NowMs();
    scanner.Send("l STRENGTH\n");
    // A client that set nothing waits as well: the reading there is belongs
    // to the frequency before the scanner's set.
    other.Send("l STRENGTH\n");
    std::string got;
    std::string other_got;
    ServeUntil([&] {
      if (c.fresh_after_ms >= 0 && poller.NowMs() - asked >= c.fresh_after_ms) {
        rig.fresh_through = rig.sets_taken;
      }
      got += scanner.Take();
      other_got += other.Take();
      return !got.empty() && !other_got.empty();
    });
    const std::int64_t took = poller.NowMs() - asked;
    EXPECT_EQ(other_got, c.answer);
    EXPECT_EQ(got, c.answer);
    EXPECT_GE(took, c.earliest_ms);
    EXPECT_LE(took, c.latest_ms);
    if (c.fresh_after_ms >= 0) continue;
    // Asked again: it waits again, and a fresh reading then answers it.
    scanner.Send("l STRENGTH\n");
    const std::int64_t again = poller.NowMs();
    got.clear();
    ServeUntil([&] {
      if (poller.NowMs() - again >= 100) rig.fresh_through = rig.sets_taken;
      got += scanner.Take();
      return !got.empty();
    });
    EXPECT_EQ(got, "0\n");
    EXPECT_GE(poller.NowMs() - again, 100);
  }
}

TEST(TcpListener, APortInUseIsOneClearLine) {
  TcpListener first("127.0.0.1", 0);
  try {
    TcpListener second("127.0.0.1", first.port());
    FAIL() << "bound twice";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "cannot listen on 127.0.0.1:" + std::to_string(first.port()) +
                  ": Address already in use");
  }
}

}  // namespace
}  // namespace korvanta

namespace korvanta {
namespace {

// Bytes that never make a whole line do not keep a place: sixteen clients
// that trickle a byte now and then are idle all the same, so the next one is
// answered once the longest silent has sent no whole line for the idle time.
TEST_F(NetworkPortTest, TricklingClientsWithoutALineEndDoNotKeepThePlaces) {
  TcpListener full_listener("127.0.0.1", 0);
  NetworkListener full(poller, full_listener, rig, 1000);
  const int at = full_listener.port();
  std::vector<std::unique_ptr<Client>> trickling;
  for (int i = 0; i < 16; ++i) trickling.push_back(std::make_unique<Client>(at));
  ASSERT_TRUE(ServeUntil([&] { return full.clients() == 16; }));
  // A byte from each every 100 ms, never a line end, for 1.2 s.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1200);
  while (std::chrono::steady_clock::now() < until) {
    for (auto& client : trickling) client->Send("f");
    const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    ServeUntil([&] { return std::chrono::steady_clock::now() >= next; });
  }
  Client newcomer(at);
  std::string got;
  newcomer.Send("f\n");
  ASSERT_TRUE(ServeUntil([&] {
    got += newcomer.Take();
    return got == "7100000\n";
  })) << got;
  EXPECT_EQ(full.clients(), 16u);
}

TEST_F(NetworkPortTest, TheOperatorsLimitOnClientsHolds) {
  TcpListener small_listener("127.0.0.1", 0);
  NetworkListener small(poller, small_listener, rig, NetworkListener::Rules{2, 60000, nullptr});
  Client first(small_listener.port());
  Client second(small_listener.port());
  ASSERT_TRUE(ServeUntil([&] { return small.clients() == 2; }));
  Client third(small_listener.port());
  ASSERT_TRUE(ServeUntil([&] {
    third.Take();
    return third.closed();
  }));
  EXPECT_EQ(AnswerTo(first, "f\n", 8), "7100000\n");
}

// With the access rules in front, what a client on this machine gets is what
// it got without them, and each connect and end is told.
TEST_F(NetworkPortTest, AccessRulesLeaveProgramsOnThisMachineAsTheyWere) {
  std::vector<std::string> events;
  net::PortAccess access({}, [&](const std::string& line) { events.push_back(line); });
  TcpListener ruled_listener("127.0.0.1", 0);
  NetworkListener ruled(poller, ruled_listener, rig, NetworkListener::Rules{16, 5000, &access});
  {
    Client local(ruled_listener.port());
    EXPECT_EQ(AnswerTo(local, "F 7050000\nf\n", 15), "RPRT 0\n7050000\n");
  }
  ASSERT_TRUE(ServeUntil([&] { return ruled.clients() == 0; }));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(events[0].find("127.0.0.1:"), std::string::npos);
  EXPECT_NE(events[0].find(" connect local"), std::string::npos);
  EXPECT_NE(events[1].find(" disconnect"), std::string::npos);
  EXPECT_EQ(rig.calls, std::vector<std::string>{"SetFrequencyHz 7050000"});
}

}  // namespace
}  // namespace korvanta

namespace korvanta {
namespace {

// "[::]" given alone is every address of both families: an IPv4 client is
// served, and is seen as the IPv4 address it is (loopback here).
TEST_F(NetworkPortTest, TheUnspecifiedIpv6AddressTakesIpv4ClientsToo) {
  std::vector<std::string> events;
  net::PortAccess access({}, [&](const std::string& line) { events.push_back(line); });
  TcpListener both("::", 0);
  NetworkListener port_on_both(poller, both, rig, NetworkListener::Rules{16, 5000, &access});
  Client v4(both.port());
  ASSERT_TRUE(v4.connected());
  EXPECT_EQ(AnswerTo(v4, "F 7050000\n", 7), "RPRT 0\n");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].rfind("127.0.0.1:", 0), 0u) << events[0];
  EXPECT_NE(events[0].find("connect local"), std::string::npos) << events[0];
}

}  // namespace
}  // namespace korvanta
