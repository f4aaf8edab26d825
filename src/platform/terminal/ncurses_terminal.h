#pragma once
// The real terminal: ncurses paints the screen model; the key bytes are read
// straight from standard input and decoded into PC key texts.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <termios.h>

#include "screen/screen.h"
#include "input/key_decoder.h"
#include "platform/wait/poller.h"
#include "seams/terminal.h"

struct screen;  // ncurses' SCREEN

namespace korvanta {

class TerminalSignals;

class NcursesTerminal : public Terminal {
 public:
  // Takes over the terminal on standard input and output; throws
  // std::runtime_error when there is none that ncurses knows. Its waits for
  // keys are the poller's.
  explicit NcursesTerminal(Poller& poller);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void Show(const Screen& screen) override;
  std::string TakeKey() override;
  bool WaitForKeys(std::size_t count, std::int64_t timeout_ms) override;
  std::uint64_t KeyPresses() override;
  bool WaitForKeyPress(std::uint64_t seen, std::int64_t timeout_ms,
                       const std::function<bool()>& stop) override;
  void Flush() override;
  void Beep() override;

  // Gives the terminal back as it was. Safe to call more than once; a screen
  // shown after it is only kept.
  void Close();

 private:
  // One wait of at most `timeout_ms` (negative: no limit, 0: none) for input
  // or a resize; whatever came is decoded. True when bytes were read.
  bool ReadInput(std::int64_t timeout_ms);
  // Takes in everything already typed, without waiting.
  void Drain();
  // Reads input (blocking, bounded by `timeout_ms` unless negative) until
  // `done` holds, or `stop` (when given) does; returns done().
  bool WaitUntil(const std::function<bool()>& done, std::int64_t timeout_ms,
                 const std::function<bool()>& stop = {});
  // Waits (at most the Esc threshold) for an unfinished key sequence to end.
  void SettlePartialKey();
  void Deliver(std::int64_t now_ms, bool expire_only, const char* bytes, std::size_t length);
  void ApplyResize();
  void Paint();
  void PaintTooSmall();

  Poller& poller_;
  // Standard input, asked for POLLIN only while the terminal itself reads,
  // so keys stay with the terminal until the panel asks for them.
  Poller::Source input_;
  short input_events_ = 0;  // what the poller found on standard input
  // The resize pipe, always served: a resized window is repainted whatever
  // the panel waits for.
  Poller::Source resize_;
  struct screen* term_ = nullptr;
  std::unique_ptr<TerminalSignals> signals_;
  termios saved_{};
  int input_fd_ = 0;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  std::uint64_t presses_ = 0;  // every read that brought bytes: a key went down
  Screen model_;  // the last screen shown, repainted after a resize
  // What the terminal shows now, so that only changed cells are painted.
  std::array<std::array<int, Screen::kColumns>, Screen::kRows> painted_{};
  bool painted_valid_ = false;
  struct PaintedCursor {
    int row = 0;
    int column = 0;
    CursorShape shape = CursorShape::Hidden;
    bool operator==(const PaintedCursor&) const = default;
  };
  PaintedCursor painted_cursor_;
  bool too_small_ = false;
};

}  // namespace korvanta
