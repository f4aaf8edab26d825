// A new user's whole session on the real panel in a real terminal, against
// the simulated receiver on a pseudo-terminal: every key of the key table,
// then Q, then a restart that finds the settings again. Checked on the
// screen, on the bytes the receiver got, and in the settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

const std::string kPanel = std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e";
// A new user has no settings file where the panel starts: the settings go
// into the data directory, which the test's terminal puts under .xdg/.
const std::string kData = ".xdg/data/korvanta/";

// How many times the panel has sent the filter command that opens every full
// resend ("W", its byte, two carriage returns).
int Resends(const SimProcess& receiver) {
  const std::string wire = " " + receiver.BytesIn();
  int count = 0;
  for (std::size_t at = wire.find(" 57 "); at != std::string::npos; at = wire.find(" 57 ", at + 1)) {
    if (wire.compare(at + 6, 6, " 0D 0D") == 0) ++count;  // " 57 ", the byte, then the ends
  }
  return count;
}

class Session {
 public:
  explicit Session(TempDir& dir) : panel_(kPanel, dir.path()) {}

  std::string Screen() const {
    std::string text;
    for (const std::string& line : panel_.Capture()) text += line + "\n";
    return text;
  }
  // A key, then what shows that its command has run to its end (keys typed
  // while a command runs are thrown away when it ends).
  void Key(const std::string& key, int row, const std::string& text) {
    panel_.SendKey(key);
    Expect(row, text, key);
  }
  void Answer(const std::string& letter, const std::string& prompt, const std::string& answer) {
    Key(letter, 7, prompt);
    panel_.SendText(answer);
    panel_.SendKey("Enter");
  }
  void Expect(int row, const std::string& text, const std::string& after) {
    ASSERT_TRUE(panel_.WaitForRow(row, text, 15000))
        << "after " << after << ", row " << row << " should start \"" << text << "\"\n"
        << Screen();
  }
  // For a command whose end shows nowhere else: the prompt or message it put
  // on `row` is gone once the next pass has redrawn the panel.
  void ExpectGone(int row, const std::string& text, const std::string& after) {
    ASSERT_TRUE(panel_.WaitFor([&](const std::vector<std::string>& rows) {
      return rows.at(row - 1).find(text) == std::string::npos;
    }, 15000)) << "after " << after << ", row " << row << " still holds \"" << text << "\"\n"
               << Screen();
  }
  // For a command that changes nothing on the screen: the full resend of the
  // next pass shows on the wire that it has ended, after the flush of its
  // type-ahead, so the next key cannot be taken by it.
  void KeyThenResend(const std::string& key, const SimProcess& receiver) {
    const int before = Resends(receiver);
    panel_.SendKey(key);
    ASSERT_TRUE(panel_.WaitFor([&](const auto&) { return Resends(receiver) > before; }, 15000))
        << "no resend after " << key << "\n" << Screen();
  }
  TmuxSession& panel() { return panel_; }

 private:
  TmuxSession panel_;
};

TEST(NewUserSession, EveryKeyThenQuitAndRestart) {
  TempDir dir;
  SimProcess receiver(dir.path());
  ASSERT_TRUE(receiver.running());
  {
    Session s(dir);
    s.Expect(2, " Ten-Tec RX-320 PC Radio (ROM 1.06)", "start-up");
    s.Expect(12, " V)olume    =  48 ", "start-up");
    s.Expect(5, " ", "start-up");
    ASSERT_TRUE(s.panel().WaitForText("VFO A   MEDIUM")) << s.Screen();

    // T: a sweep upward from 1.39 MHz, stopped by a key.
    s.Key("t", 7, " Tune  U)p  D)own or M)emory: ");
    s.Key("u", 7, " Press R to Reverse, Any Other Key To Stop Tuning.");
    s.Expect(9, " F)requency =  1.39500", "the first sweep step");
    s.Key("r", 9, " F)requency =  1.39000");
    s.panel().SendKey("x");
    s.ExpectGone(7, "Press R to Reverse", "x, the sweep's end");

    // F, S, the arrows.
    s.Answer("F", " Enter Frequency in MHz ? ", "7.1");
    s.Expect(9, " F)requency =  7.10000    Up/Down arrows", "F 7.1");
    s.Answer("s", " Tuning Step Size in KHz ? ", "1");
    s.Expect(10, " S)tepsize  =   .001      Right arrow", "S 1");
    s.Key("Up", 9, " F)requency =  7.10100");
    s.Key("Down", 9, " F)requency =  7.10000");
    s.Key("Right", 10, " S)tepsize  =   .0005 ");
    s.Key("Left", 11, " B)andwidth =  6000 ");
    s.Key("H", 9, " F)requency =  7.10050");  // a capital H is Up
    s.Key("P", 9, " F)requency =  7.10000");  // a capital P is Down

    // B, V and the volume keys, L, C, A, M.
    s.Key("b", 20, " Enter Filter Number (0-33) ? ");
    s.panel().SendText("5");
    s.panel().SendKey("Enter");
    s.Expect(11, " B)andwidth =  4500 ", "B 5");
    s.Answer("V", " Speaker Volume Setting (0-63) (soft->loud) ? ", "30");
    s.Expect(12, " V)olume    =  30 ", "V 30");
    s.Key("Home", 12, " V)olume    =  31 ");
    s.Key("End", 12, " V)olume    =  30 ");
    s.Key("Escape", 12, " V)olume    =  0 ");
    s.Key("Escape", 12, " V)olume    =  30 ");
    s.Answer("L", " Line Out Volume Setting (0-63) (soft->loud) ? ", "20");
    s.ExpectGone(7, "Line Out", "L 20");
    s.Answer("C", " Enter BFO Frequency (0-2000Hz) ? ", "800");
    s.ExpectGone(7, "BFO", "C 800");
    s.Key("a", 7, " AGC  S)low  M)edium  or F)ast: ");
    s.panel().SendKey("f");
    ASSERT_TRUE(s.panel().WaitForText("VFO A   FAST")) << s.Screen();
    s.Key("m", 7, " A)M  U)SB  L)SB  C)W  Currently in AM");
    s.panel().SendKey("u");
    ASSERT_TRUE(s.panel().WaitForText(" USB  4500   VFO A   FAST")) << s.Screen();

    // Ins twice, PgDn, PgUp, G, Del.
    s.Key("IC", 7, " Memory Name ? ");
    s.panel().SendText("bbc");
    s.panel().SendKey("Enter");
    s.Expect(7, "  1            7.1          BBC added.", "Ins bbc");
    s.Expect(14, " MEMORIES  PgUp/PgDn   G)et #  1    7.10000  BBC", "the redraw after Ins");
    s.Key("IC", 7, " Memory Name ? ");
    s.panel().SendText("dx");
    s.panel().SendKey("Enter");
    s.Expect(14, " MEMORIES  PgUp/PgDn   G)et #  2    7.10000  DX", "Ins dx");
    s.Key("NPage", 14, " MEMORIES  PgUp/PgDn   G)et #  1 ");
    s.Key("PPage", 14, " MEMORIES  PgUp/PgDn   G)et #  2 ");
    s.KeyThenResend("g", receiver);
    s.Key("DC", 7, " Memory Number to Delete: ? ");
    s.panel().SendText("1");
    s.panel().SendKey("Enter");
    s.Expect(7, " Deleting  7.1  BBC Are you sure? (Y) ? ", "Del 1");
    s.panel().SendText("y");
    s.panel().SendKey("Enter");
    s.ExpectGone(7, "Deleting", "the delete");

    // Tab, F on B, "=", Tab back, an unassigned key.
    s.Key("Tab", 17, " Tab   Switch to VFO A");
    s.Expect(18, " =     Copy VFO  B-->A", "Tab");
    s.Expect(9, " F)requency =  1.39000", "Tab");
    s.Answer("F", " Enter Frequency in MHz ? ", "9.58");
    s.Expect(9, " F)requency =  9.58000", "F 9.58");
    s.KeyThenResend("=", receiver);
    s.Key("Tab", 18, " =     Copy VFO  A-->B");
    s.Expect(9, " F)requency =  9.58000", "Tab back to A, a copy of B");
    s.Key("F1", 7, "  That isn't one of the choices.");
    s.ExpectGone(7, "That isn't", "the message's second");

    s.panel().SendKey("q");
    ASSERT_TRUE(s.panel().WaitForExit(15000)) << s.Screen();
    EXPECT_EQ(s.panel().ExitStatus(), 0);
  }

  // The settings file: both VFOs as copies of each other, the remaining
  // memory only.
  EXPECT_FALSE(dir.Exists("KORVAHST.DAT")) << "saved where the panel started";
  EXPECT_EQ(dir.Read(kData + "KORVAHST.DAT"),
            "9.58,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
            "9.58,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
            "7.1,\"DX\",20,30,49,26481,\"USB\",5,0,\"FAST\",51,.0005,-.00007\r\n");
  EXPECT_FALSE(dir.Exists(kData + "KORVABAK.DAT"));  // there was no file before this run

  // The bytes the receiver got: every kind of command, as it was set.
  const std::string wire = receiver.BytesIn();
  for (const std::string command : {
           "57 05 0D 0D",     // filter 5
           "4D 31 0D 0D",     // USB
           "56 7F 21 0D 0D",  // volume 30
           "41 7F 2B 0D 0D",  // line level 20
           "47 33 0D 0D",     // FAST
           "56 7F 3F 0D 0D",  // muted
           "58 0D 0D",        // signal-strength query
       }) {
    EXPECT_NE(wire.find(command), std::string::npos) << command;
  }

  // A restart finds everything again.
  {
    Session s(dir);
    s.Expect(9, " F)requency =  9.58000", "restart");
    s.Expect(14, " MEMORIES  PgUp/PgDn   G)et #  1    7.10000  DX", "restart");
    s.Expect(17, " Tab   Switch to VFO B", "restart");
    s.panel().SendKey("q");
    ASSERT_TRUE(s.panel().WaitForExit(15000)) << s.Screen();
  }
  EXPECT_EQ(dir.Read(kData + "KORVABAK.DAT").substr(0, 5), "9.58,");
}

}  // namespace
}  // namespace korvanta::testing
