// The simulated receiver on a pseudo-terminal, seen from the panel's side of
// the line: answers at the line rate, the byte log, hang-up and return.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_server.h"
#include "temp_dir.h"

namespace korvanta::sim {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The panel's end: the slave, opened through the link.
class PanelEnd {
 public:
  explicit PanelEnd(const fs::path& link)
      : fd_(open(link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
  ~PanelEnd() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void Write(const std::string& bytes) {
    ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Reads until `count` bytes came or `timeout_ms` passed.
  std::string Read(std::size_t count, int timeout_ms = 3000) {
    std::string got;
    const auto end = Clock::now() + milliseconds(timeout_ms);
    while (got.size() < count && Clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
      if (poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) break;
      if (p.revents & POLLHUP) hung_up = true;
      char buf[256];
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) {
        if (hung_up) break;
        continue;
      }
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  bool hung_up = false;

 private:
  int fd_;
};

struct LogLine {
  std::string direction;
  std::string hex;
  double seconds = 0;  // the line's time stamp
};

std::vector<LogLine> ReadLog(const fs::path& file) {
  std::vector<LogLine> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string stamp, direction, rest;
    words >> stamp >> direction;
    std::getline(words, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    lines.push_back({direction, rest, std::stod(stamp)});
  }
  return lines;
}

// All bytes of one direction, as hex.
std::string Joined(const std::vector<LogLine>& lines, const std::string& direction) {
  std::string all;
  for (const auto& l : lines) {
    if (l.direction != direction) continue;
    if (!all.empty()) all += ' ';
    all += l.hex;
  }
  return all;
}

template <typename Pred>
bool Eventually(Pred pred, int timeout_ms = 3000) {
  const auto end = Clock::now() + milliseconds(timeout_ms);
  while (!pred()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return true;
}

class PtyServerTest : public ::testing::Test {
 protected:
  PtyServerOptions Options(bool pace = true) {
    PtyServerOptions o;
    o.link_path = (dir.path() / "korvanta-serial").string();
    o.log_path = (dir.path() / "sim.log").string();
    o.pace = pace;
    return o;
  }
  fs::path Link() const { return dir.path() / "korvanta-serial"; }
  testing::TempDir dir;
};

TEST_F(PtyServerTest, AnswersTheIdentificationAtTheLineRate) {
  PtyServer server(Options());
  server.Start();
  EXPECT_EQ(fs::read_symlink(Link()).string(), server.slave_path());
  PanelEnd panel(Link());
  ASSERT_TRUE(panel.ok());
  const auto start = Clock::now();
  panel.Write("?\r");
  EXPECT_EQ(panel.Read(9), "VER 1066\r");
  // Two bytes in and nine out at 8.3 ms each: well over 60 ms.
  EXPECT_GE(Clock::now() - start, milliseconds(60));
  EXPECT_EQ(server.device_state().identifications, 1);
}

// A program's close waits on a real line until its bytes are out, so what it
// wrote is with the receiver by the time the next program opens the line:
// the next one's "?" is not queued behind it. (A pty's close does not wait:
// 64 bytes still on their way at 1200 bit/s held the answer back 0.6 s.)
TEST_F(PtyServerTest, AfterAQuickReopenTheIdentificationIsAnsweredAtOnce) {
  PtyServerOptions options = Options();
  options.device.answer_bare_cr = false;  // nothing to drain: the line is quiet
  PtyServer server(options);
  server.Start();
  const std::string all_settings =
      "\x57\x21\r\r\x4D\x30\r\r\x4E\x48\x7B\x1A\xA8\x82\x1A\r\r"
      "\x56\x7F\x0F\r\r\x41\x7F\x3F\r\r\x47\x32\r\r";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    {
      PanelEnd before(Link());
      ASSERT_TRUE(before.ok());
      before.Write(all_settings + all_settings);
    }
    PanelEnd panel(Link());
    ASSERT_TRUE(panel.ok());
    const auto start = Clock::now();
    panel.Write("?\r");
    EXPECT_EQ(panel.Read(9), "VER 1066\r");
    // Nine bytes out at 8.3 ms each, and not the 533 ms of 64 more in.
    EXPECT_LT(Clock::now() - start, milliseconds(300));
    EXPECT_TRUE(Eventually([&] { return server.device_state().identifications == round + 1; }));
  }
  EXPECT_EQ(server.device_state().commands, 3 * 12 + 3);
}

TEST_F(PtyServerTest, TheLogHoldsEveryByteBothWaysAndNoneGoesOutBeforeItsTime) {
  {
    PtyServer server(Options());
    server.Start();
    PanelEnd panel(Link());
    panel.Write("X\r\r");
    EXPECT_EQ(panel.Read(6).size(), 6u);
    server.Stop();
  }
  const auto lines = ReadLog(dir.path() / "sim.log");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().direction, "event");
  EXPECT_EQ(lines.front().hex.rfind("line /dev/pts/", 0), 0u) << lines.front().hex;
  EXPECT_EQ(Joined(lines, "in"), "58 0D 0D");
  const std::string out = Joined(lines, "out");
  ASSERT_EQ(out.size(), 6u * 3 - 1) << out;
  EXPECT_EQ(out.substr(0, 2), "58");
  EXPECT_EQ(out.substr(9), "0D 5A 0D");
  // Paced: the three bytes in take their line time before the command is
  // answered, and the n-th byte out is not written before 3 + n byte times
  // after they came. A sim kept from running writes its overdue bytes
  // together, never early.
  double in_at = -1;
  int written = 0;
  for (const auto& l : lines) {
    if (l.direction == "in" && in_at < 0) in_at = l.seconds;
    if (l.direction != "out") continue;
    written += static_cast<int>((l.hex.size() + 1) / 3);
    const double byte_times = (l.seconds - in_at) / 0.008333;
    EXPECT_GE(byte_times + 0.25, 2 + written) << l.hex << " written " << written;
  }
  EXPECT_EQ(lines.back().hex, "stop");
}

TEST_F(PtyServerTest, AFullResendTunesTheReceiverAndEachCommandGetsItsZ) {
  PtyServer server(Options(false));
  server.Start();
  PanelEnd panel(Link());
  // W 33, M AM, N for AM 7.1 MHz, V 48, A 0, G medium.
  panel.Write(std::string("W\x21\r\rM0\r\rN\x51\x67\x1A\xA9\x77\x70\r\rV\x7F\x0F\r\r"
                          "A\x7F\x3F\r\rG2\r\r"));
  EXPECT_EQ(panel.Read(12), "Z\rZ\rZ\rZ\rZ\rZ\r");
  const DeviceState s = server.device_state();
  EXPECT_EQ(s.commands, 6);
  EXPECT_EQ(s.filter, 33);
  EXPECT_NEAR(s.tuned_mhz, 7.1, 2e-6);
  EXPECT_EQ(s.volume_byte, 15);
  EXPECT_EQ(s.agc, 2);
  server.Stop();
  bool logged = false;
  for (const auto& l : ReadLog(dir.path() / "sim.log"))
    logged |= l.direction == "event" && l.hex == "tuned 7.100000 MHz";
  EXPECT_TRUE(logged);
}

TEST_F(PtyServerTest, HangsUpAndComesBackOnANewLine) {
  PtyServer server(Options());
  server.Start();
  const std::string first = server.slave_path();
  {
    PanelEnd panel(Link());
    ASSERT_TRUE(panel.ok());
    server.HangUp(400);
    panel.Read(1, 2000);
    EXPECT_TRUE(panel.hung_up);
    EXPECT_TRUE(Eventually([&] { return !server.connected(); }));
    EXPECT_FALSE(fs::exists(first));
    // The link dangles: opening it now finds no device.
    EXPECT_EQ(open(Link().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK), -1);
    EXPECT_EQ(errno, ENOENT);
  }
  ASSERT_TRUE(Eventually([&] { return server.lines_made() == 2 && server.connected(); }));
  EXPECT_EQ(fs::read_symlink(Link()).string(), server.slave_path());
  PanelEnd again(Link());
  ASSERT_TRUE(again.ok());
  again.Write("?\r");
  EXPECT_EQ(again.Read(9), "VER 1066\r");
  // Switched off and on: it has forgotten the first line's query.
  EXPECT_EQ(server.device_state().identifications, 1);
  const auto lines = ReadLog(dir.path() / "sim.log");
  int hangups = 0;
  for (const auto& l : lines) hangups += l.direction == "event" && l.hex == "hangup";
  EXPECT_EQ(hangups, 1);
}

TEST_F(PtyServerTest, ABannerWaitsForThePanelOnEveryNewLine) {
  PtyServerOptions o = Options(false);
  o.banner = true;
  PtyServer server(o);
  server.Start();
  {
    PanelEnd panel(Link());
    EXPECT_EQ(panel.Read(10), "DSP START\r");
  }
  server.Reconnect();
  ASSERT_TRUE(Eventually([&] { return server.lines_made() == 2; }));
  PanelEnd panel(Link());
  EXPECT_EQ(panel.Read(10), "DSP START\r");
}

TEST_F(PtyServerTest, SilentAndGarbageModesChangeOnlyTheAnswers) {
  PtyServer server(Options(false));
  server.Start();
  PanelEnd panel(Link());
  server.SetSilent(true);
  panel.Write("?\r");
  EXPECT_EQ(panel.Read(1, 300), "");
  server.SetSilent(false);
  server.SetGarbage(true);
  panel.Write("?\r");
  const std::string garbage = panel.Read(5);
  EXPECT_GE(garbage.size(), 5u);
  EXPECT_NE(garbage.substr(0, 5), "VER 1");
  EXPECT_EQ(server.device_state().identifications, 2);
}

TEST_F(PtyServerTest, StopRemovesTheLinkAndRefusesToReplaceAFile) {
  {
    PtyServer server(Options());
    server.Start();
    EXPECT_TRUE(fs::is_symlink(Link()));
    server.Stop();
    server.Stop();
    EXPECT_FALSE(fs::exists(fs::symlink_status(Link())));
  }
  dir.Write("korvanta-serial", "keep me");
  PtyServer server(Options());
  EXPECT_THROW(server.Start(), std::runtime_error);
  EXPECT_EQ(dir.Read("korvanta-serial"), "keep me");
}

}  // namespace
}  // namespace korvanta::sim
