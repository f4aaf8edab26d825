// The screen follows the model at once: what a command changed is painted
// before the panel waits for the receiver's next reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_clock.h"
#include "in_process_port.h"
#include "panel/command_loop.h"
#include "panel/program.h"
#include "platform/files/posix_file_system.h"
#include "program_fixture.h"
#include "scripted_terminal.h"
#include "temp_dir.h"

namespace korvanta::testing {
namespace {

// The in-process receiver, with the painted frequency row noted at every
// write: what the operator saw when each command went out.
class WatchedPort : public SerialLine {
 public:
  WatchedPort(SerialLine& inner, const ScriptedTerminal& terminal)
      : inner_(inner), terminal_(terminal) {}

  struct Sent {
    std::string bytes;
    std::string shown_row9;
  };
  const std::vector<Sent>& sent() const { return sent_; }

  void Open(const std::string& path) override { inner_.Open(path); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  void Write(std::string_view bytes) override {
    sent_.push_back({std::string(bytes), terminal_.shown().RowText(9).substr(0, 40)});
    inner_.Write(bytes);
  }
  std::size_t BytesWaiting() override { return inner_.BytesWaiting(); }
  std::string Read(std::size_t count) override { return inner_.Read(count); }
  bool WaitForBytes(std::size_t count, std::int64_t timeout_ms) override {
    return inner_.WaitForBytes(count, timeout_ms);
  }

 private:
  SerialLine& inner_;
  const ScriptedTerminal& terminal_;
  std::vector<Sent> sent_;
};

struct PaintRig {
  FakeClock clock;
  ScriptedTerminal terminal{clock};
  Console console{terminal, clock};
  TempDir dir;
  PosixFileSystem files;
  sim::InProcessPort receiver{clock};
  WatchedPort port{receiver, terminal};
  Program program{console, port, files, "sim-port", dir.path().string()};

  void Run() {
    terminal.set_end_when_exhausted(true);
    try {
      RunProgram(program);
    } catch (const ScriptEnded&) {
    }
  }
  // The frequency row painted when the first poll after entry `from` left.
  std::string RowAtPollAfter(std::size_t from) const {
    for (std::size_t i = from; i < port.sent().size(); ++i) {
      if (port.sent()[i].bytes == "X\r\r") return port.sent()[i].shown_row9;
    }
    return "(no poll)";
  }
  std::size_t FirstSent(char letter) const {
    for (std::size_t i = 0; i < port.sent().size(); ++i) {
      if (!port.sent()[i].bytes.empty() && port.sent()[i].bytes[0] == letter) return i;
    }
    return port.sent().size();
  }
};

TEST(PaintBeforeWait, AtStartUpThePanelIsOnTheScreenBeforeTheFirstPoll) {
  PaintRig rig;
  rig.terminal.Do([] {}, kStartUp);
  rig.Run();
  ASSERT_LT(rig.FirstSent('?'), rig.port.sent().size());
  EXPECT_EQ(rig.RowAtPollAfter(0), kRow9Default);
}

TEST(PaintBeforeWait, AfterUpTheNewFrequencyIsOnTheScreenBeforeTheNextReplyWait) {
  PaintRig rig;
  rig.terminal.Key(keys::kUp, kStartUp);
  rig.terminal.Do([] {}, kGap);
  rig.Run();
  // The Up's tuning command, then the next poll: the operator already saw
  // the frequency it tuned to.
  const std::size_t tuning = rig.FirstSent('N');
  std::size_t after_up = tuning;
  for (std::size_t i = tuning + 1; i < rig.port.sent().size(); ++i) {
    if (rig.port.sent()[i].bytes[0] == 'N') after_up = i;
  }
  ASSERT_LT(after_up, rig.port.sent().size());
  EXPECT_NE(after_up, tuning) << "no tuning command after the resend";
  EXPECT_EQ(rig.RowAtPollAfter(after_up + 1), " F)requency =  1.39500    Up/Down arrows");
}

// Every screen painted from a full-redraw command on, as the rows that tell
// the frames apart: the status row's VFO, the signal line, the Tab row.
struct Frame {
  std::string vfo;     // "VFO A", "VFO B" or "" (status row blank)
  bool signal;         // row 7 holds a reading
  std::string tab_row;
};

std::vector<Frame> FramesAfter(PaintRig& rig, const std::string& key, const std::string& answer) {
  std::vector<Frame> frames;
  rig.terminal.Do([&] {
    rig.terminal.set_on_show([&](const Screen& screen) {
      const std::string row5 = screen.RowText(5);
      const std::size_t vfo = row5.find("VFO ");
      frames.push_back({vfo == std::string::npos ? "" : row5.substr(vfo, 5),
                        screen.RowText(7).find_first_not_of(' ') != std::string::npos,
                        screen.RowText(17).substr(0, 22)});
    });
  }, kStartUp);
  rig.terminal.Key(key, 1);
  if (!answer.empty()) rig.terminal.Type(answer);
  rig.terminal.Do([] {}, 1000);
  rig.Run();
  rig.terminal.set_on_show({});
  return frames;
}

TEST(PaintBeforeWait, AFullRedrawReachesTheTerminalAsOneFrameWithTheFirstPollsLines) {
  struct Case {
    const char* what;
    std::string key, answer, vfo, tab_row;
  };
  const Case cases[] = {
      {"Tab", keys::kTab, "", "VFO B", " Tab   Switch to VFO A"},
      {"F answered", "F", "7.1", "VFO A", " Tab   Switch to VFO B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PaintRig rig;
    const std::vector<Frame> frames = FramesAfter(rig, c.key, c.answer);
    ASSERT_FALSE(frames.empty());
    bool finished = false;
    for (const Frame& f : frames) {
      // A prompt's own screens come first; no frame shows the status row or
      // the signal line blank.
      EXPECT_NE(f.vfo, "") << "a frame with the status row blank";
      EXPECT_TRUE(f.signal) << "a frame with the signal line blank";
      finished = finished || (f.vfo == c.vfo && f.tab_row == c.tab_row);
    }
    EXPECT_TRUE(finished) << "the new panel was never painted";
  }
}

TEST(PaintBeforeWait, WithoutAReceiverAFullRedrawIsPaintedAtOnce) {
  PaintRig rig;
  rig.receiver.device().options().silent = true;
  std::string tab_row_shown;
  rig.terminal.Key(keys::kTab, kStartUp);
  rig.terminal.Do([&] { tab_row_shown = rig.terminal.shown().RowText(17).substr(0, 22); }, 20);
  rig.Run();
  EXPECT_EQ(tab_row_shown, " Tab   Switch to VFO A");
}

}  // namespace
}  // namespace korvanta::testing
