#pragma once
// The console operations every screen and prompt goes through: cursor
// placement, writes with their endings, prompted line input, key reads,
// timed pauses, the keyboard flush and the time of day.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "screen/screen.h"
#include "seams/clock.h"
#include "seams/terminal.h"

namespace korvanta {

enum class Ending { None, LineEnd, NextZone };

class Console {
 public:
  // The console's paint runs before every wait of the program (the clock's
  // before-sleep hook), for as long as the console lives.
  Console(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {
    clock_.SetBeforeSleep([this] { Show(); });
  }
  ~Console() { clock_.SetBeforeSleep({}); }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Terminal& terminal() { return terminal_; }
  Clock& clock() { return clock_; }

  // Row 1-25, column 1-80 after WholeNumber; otherwise error 5.
  void PlaceCursor(double row, double column);
  void ClearScreen();
  // The fit rule, the characters, the ending.
  void WriteText(std::string_view text, Ending ending);
  // The fit rule, NumberText and one trailing blank, the ending.
  void WriteNumber(float value, Ending ending);
  // No fit rule: the picture text, the ending.
  void WritePicture(std::string_view picture, double value, Ending ending);
  void MoveToColumn(int column);

  // The prompt, "? ", then the line editor; returns the answer text. Ctrl+C
  // writes "*Break*" and throws BreakRequested.
  std::string PromptedAnswer(std::string_view prompt);
  // The oldest waiting key text, or empty. Never waits.
  std::string ReadKeyNow();
  // Blocks until a key is waiting or `timeout_ms` passes (negative: no limit);
  // the key stays waiting. Used between rounds of key waits so that they block
  // in the operating system instead of spinning.
  bool WaitForKey(std::int64_t timeout_ms);
  // The one blocking key read: ReadKeyNow until it gives a key, blocking
  // between rounds until one is waiting. `each_round`, when given, runs
  // before every round (a choice puts its cursor back there).
  std::string ReadKeyWaiting(const std::function<void()>& each_round = {});
  // Waits round(seconds x 18.2) ticks of 1/18.2 s, or until a new key arrives
  // (which stays waiting). Keys already waiting do not end it; `stop`, when
  // given, ends it too once it holds (the terminal's wait looks at it after
  // everything it served).
  void Pause(int seconds, const std::function<bool()>& stop = {});
  void FlushKeyboard();
  // hh:mm:ss, rounded on the hundredths.
  std::string TimeOfDayText() const;

  // Paints the model on the terminal, unless a PaintHold stands. Every wait
  // does this first; a run that ends paints its last screen so.
  void Show();

  // While one stands, nothing is painted (the before-sleep paint included):
  // the terminal keeps the screen it shows until the model is whole again,
  // and then gets the difference as one frame.
  // A hold made without a console holds nothing.
  class PaintHold {
   public:
    explicit PaintHold(Console* console) : console_(console) {
      if (console_ != nullptr) ++console_->paint_holds_;
    }
    ~PaintHold() { Release(); }
    PaintHold(const PaintHold&) = delete;
    PaintHold& operator=(const PaintHold&) = delete;
    bool holding() const { return console_ != nullptr; }
    void Release() {
      if (console_ != nullptr) --console_->paint_holds_;
      console_ = nullptr;
    }

   private:
    Console* console_;
  };

 private:
  void FitRule(std::size_t length);
  void PutText(std::string_view text);
  void ApplyEnding(Ending ending);

  Terminal& terminal_;
  Clock& clock_;
  Screen screen_;
  int paint_holds_ = 0;
};

}  // namespace korvanta
