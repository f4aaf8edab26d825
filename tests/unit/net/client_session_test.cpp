// Framing of one client's bytes: partial lines, line ends, the line limit,
// binary bytes, q, and the bound on answers the client has not read.
#include <gtest/gtest.h>

#include <string>

#include "fake_rig_control.h"
#include "net/client_session.h"

namespace korvanta::net {
namespace {

using namespace std::string_literals;
using testing::FakeRigControl;

// Feeds the chunks one after the other and takes all the output.
std::string Exchange(ClientSession& session, std::initializer_list<std::string> chunks) {
  for (const std::string& chunk : chunks) session.Receive(chunk);
  std::string output(session.Output());
  session.Sent(output.size());
  return output;
}

TEST(ClientSession, LinesMayArriveInPiecesAndEndWithLfOrCrLf) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> chunks;
    std::string output;
  };
  const Case cases[] = {
      {"unfinished_line_waits", {"f"}, ""},
      {"finished_later", {"f", "\n"}, "7100000\n"},
      {"split_argument", {"F 70", "50000\r", "\n"}, "RPRT 0\n"},
      {"crlf", {"+f\r\n"}, "get_freq:\nFrequency: 7100000\nRPRT 0\n"},
      {"two_lines_one_chunk", {"f\nv\n"}, "7100000\nVFOA\n"},
      {"empty_lines", {"\n\r\n  \t\n"}, ""},
      {"missing_argument_on_next_line", {"M USB\n", "2400\n"}, "RPRT 0\n"},
      {"binary_line", {"\x01\x02\n", "f\n"}, "RPRT -8\n7100000\n"},
      {"nul_in_line", {"f\0\n"s, "f\n"}, "RPRT -8\n7100000\n"},
      // The waiting M is dropped, so "2400" is read as a command of its own.
      {"binary_drops_waiting_command", {"M USB\n", "\xff\n", "2400\n"}, "RPRT -8\nRPRT -11\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRigControl rig;
    ClientSession session(rig);
    EXPECT_EQ(Exchange(session, c.chunks), c.output);
  }
}

TEST(ClientSession, ByteByByteAnswersAsAWholeChunkDoes) {
  const std::string input = "+m\r\nF 7050000\nf v\n";
  FakeRigControl whole_rig, byte_rig;
  ClientSession whole(whole_rig), bytes(byte_rig);
  whole.Receive(input);
  for (const char c : input) bytes.Receive(std::string_view(&c, 1));
  EXPECT_EQ(bytes.Output(), whole.Output());
  EXPECT_EQ(whole.Output(),
            "get_mode:\nMode: USB\nPassband: 2400\nRPRT 0\nRPRT 0\n7050000\nVFOA\n");
}

TEST(ClientSession, LinesOver1024BytesAreRefusedUpToTheirNewline) {
  struct Case {
    const char* name;
    std::initializer_list<std::string> chunks;
    std::string output;
  };
  const std::string at_limit = "f" + std::string(1023, ' ');
  const std::string over = "f" + std::string(1024, ' ');
  const Case cases[] = {
      {"exactly_1024", {at_limit + "\n"}, "7100000\n"},
      {"1025_then_next_line", {over + "\n", "v\n"}, "RPRT -8\nVFOA\n"},
      {"cr_counts", {at_limit + "\r\n"}, "RPRT -8\n"},
      {"long_tail_in_chunks", {over, std::string(5000, 'F'), "7100000\nv\n"}, "RPRT -8\nVFOA\n"},
      {"drops_waiting_command", {"F\n", over + "\n", "7100000\n"}, "RPRT -8\nRPRT -11\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeRigControl rig;
    ClientSession session(rig);
    EXPECT_EQ(Exchange(session, c.chunks), c.output);
    EXPECT_TRUE(rig.calls.empty());
  }
}

TEST(ClientSession, QuitAnswersAndIgnoresTheRest) {
  FakeRigControl rig;
  ClientSession session(rig);
  EXPECT_FALSE(session.Closing());
  EXPECT_EQ(Exchange(session, {"f\nq\nF 7050000\n", "f\n"}), "7100000\nRPRT 0\n");
  EXPECT_TRUE(session.Closing());
  EXPECT_FALSE(session.MustDisconnect());
  EXPECT_TRUE(rig.calls.empty());
}

TEST(ClientSession, QuitInTheMiddleOfALineEndsIt) {
  FakeRigControl rig;
  ClientSession session(rig);
  EXPECT_EQ(Exchange(session, {"f Q F 7050000\n"}), "7100000\nRPRT 0\n");
  EXPECT_TRUE(session.Closing());
  EXPECT_TRUE(rig.calls.empty());
}

TEST(ClientSession, AClientThatNeverReadsIsToBeDisconnected) {
  FakeRigControl rig;
  ClientSession session(rig);
  std::size_t answered = 0;
  for (int i = 0; i < 200 && !session.MustDisconnect(); ++i) {
    session.Receive("\\dump_state\n");
    EXPECT_LE(session.Output().size(), ClientSession::kOutputLimit);
    answered = session.Output().size();
  }
  EXPECT_TRUE(session.MustDisconnect());
  EXPECT_GT(answered, ClientSession::kOutputLimit - 2000);  // filled close to the bound
  session.Receive("f\n");  // nothing more is taken
  EXPECT_EQ(session.Output().size(), answered);
}

TEST(ClientSession, AClientThatReadsStaysConnected) {
  FakeRigControl rig;
  ClientSession session(rig);
  for (int i = 0; i < 200; ++i) {
    session.Receive("\\dump_state\n");
    session.Sent(session.Output().size() - 10);  // a partial send leaves a tail
  }
  EXPECT_FALSE(session.MustDisconnect());
  EXPECT_LT(session.Output().size(), ClientSession::kOutputLimit);
  session.Sent(1'000'000);  // more than is there
  EXPECT_TRUE(session.Output().empty());
}

}  // namespace
}  // namespace korvanta::net

namespace korvanta::net {
namespace {

// A strength read after a set waits for a reading taken after that set;
// what the client sent after it waits behind it; a client that set nothing
// waits too (the reading follows the receiver, not the connection), and
// reads at once while nothing was set since the reading.
TEST(ClientSession, AStrengthReadAfterASetWaitsForAFreshReading) {
  testing::FakeRigControl rig;
  rig.strength_lags = true;
  ClientSession setter(rig);
  ClientSession other(rig);
  EXPECT_EQ(Exchange(setter, {"F 7100000\nl STRENGTH\nf\n"}), "RPRT 0\n");
  EXPECT_TRUE(setter.Parked());
  EXPECT_EQ(Exchange(setter, {"l RAWSTR\n"}), "");
  EXPECT_EQ(Exchange(other, {"l STRENGTH\n"}), "");
  EXPECT_TRUE(other.Parked());
  setter.Resume();
  EXPECT_EQ(Exchange(setter, {}), "");  // no fresh reading yet
  rig.fresh_through = 1;
  setter.Resume();
  EXPECT_FALSE(setter.Parked());
  EXPECT_EQ(Exchange(setter, {}), "0\n7100000\n501\n");
  other.Resume();
  EXPECT_EQ(Exchange(other, {}), "0\n");  // raw 501: S9
  // Reads without a new set of its own are fresh already.
  EXPECT_EQ(Exchange(setter, {"l STRENGTH\n"}), "0\n");
}

// A read whose fresh reading did not come within the bound is answered
// "timed out", never from the reading there is (the old frequency's); what
// followed it is answered; the set is still the client's last, so the next
// read waits again and gets the fresh value once it comes.
TEST(ClientSession, AParkedReadGivenUpIsAnsweredTimedOutAndTheNextWaitsAgain) {
  testing::FakeRigControl rig;
  rig.strength_lags = true;
  ClientSession session(rig);
  EXPECT_EQ(Exchange(session, {"F 7100000 l RAWSTR v\n"}), "RPRT 0\n");
  ASSERT_TRUE(session.Parked());
  session.Resume(/*give_up=*/true);
  EXPECT_FALSE(session.Parked());
  EXPECT_EQ(Exchange(session, {}), "RPRT -5\nVFOA\n");
  EXPECT_EQ(Exchange(session, {"l STRENGTH\n"}), "");
  EXPECT_TRUE(session.Parked());
  rig.fresh_through = 1;
  session.Resume();
  EXPECT_EQ(Exchange(session, {}), "0\n");
  // The extended form: the header, then the report.
  EXPECT_EQ(Exchange(session, {"L AF 0.5\n+l STRENGTH\n"}), "RPRT 0\n");
  ASSERT_TRUE(session.Parked());
  session.Resume(/*give_up=*/true);
  EXPECT_EQ(Exchange(session, {}), "get_level: STRENGTH\nRPRT -5\n");
}

}  // namespace
}  // namespace korvanta::net
