/*
 * Gives a program its text console: the write methods put characters into screen_, and Show hands
 * that screen to the terminal. ReadKeyNow calls Show before it looks for a key, so a prompt is
 * passed on before its answer is awaited. Keys come from the terminal and time from the clock.
 */
#include "screen/console.h"

#include <cmath>
#include <cstdio>

#include "screen/line_editor.h"
#include "base/number_text.h"
#include "base/picture_text.h"
#include "base/whole_number.h"
#include "base/run_time_error.h"

namespace korvanta {
namespace {

constexpr int kZoneWidth = 14;
constexpr int kLastZoneStart = 57;
constexpr double kTicksPerSecond = 18.2;

}  // namespace

void Console::PlaceCursor(double row, double column) {
  const int r = WholeNumber(row);
  const int c = WholeNumber(column);
  if (r < 1 || r > Screen::kRows || c < 1 || c > Screen::kColumns) {
    throw RunTimeError(ErrorNumber::kIllegalFunctionCall, "illegal function call: cursor outside the screen");
  }
  screen_.MoveCursor(r, c);
}

void Console::ClearScreen() { screen_.Clear(); }

void Console::WriteText(std::string_view text, Ending ending) {
  FitRule(text.size());
  PutText(text);
  ApplyEnding(ending);
}

void Console::WriteNumber(float value, Ending ending) {
  const std::string text = NumberText(value) + " ";
  FitRule(text.size());
  PutText(text);
  ApplyEnding(ending);
}

void Console::WritePicture(std::string_view picture, double value, Ending ending) {
  PutText(PictureText(picture, value));
  ApplyEnding(ending);
}

void Console::MoveToColumn(int column) {
  // Columns past the row width wrap: on an 80-column row 85 becomes 5. Anything below 1 becomes 1.
  const int target = column >= 1 ? (column - 1) % Screen::kColumns + 1 : 1;
  if (screen_.Column() > target) screen_.LineEnd();
  while (screen_.Column() < target) screen_.Put(' ');
}

void Console::FitRule(std::size_t length) {
  const int left = Screen::kColumns - screen_.Column() + 1;  // 0 when waiting at the row end
  // Text too long for the rest of the row starts on a new one. At column 1 a new row would gain
  // nothing, so the text is written from there.
  if (length > static_cast<std::size_t>(left) && screen_.Column() != 1) screen_.LineEnd();
}

void Console::PutText(std::string_view text) {
  for (char c : text) screen_.Put(static_cast<unsigned char>(c));
}

void Console::ApplyEnding(Ending ending) {
  switch (ending) {
    case Ending::None:
      return;
    case Ending::LineEnd:
      screen_.LineEnd();
      return;
    case Ending::NextZone: {
      const int column = screen_.Column();
      if (column >= kLastZoneStart) {
        screen_.LineEnd();
        return;
      }
      // Zones start at columns 1, 15, 29 and so on. From column 20, (19 / 14 + 1) * 14 + 1 gives
      // 29; from 15 it is 29 too.
      const int next = ((column - 1) / kZoneWidth + 1) * kZoneWidth + 1;
      while (screen_.Column() < next) screen_.Put(' ');
      return;
    }
  }
}

std::string Console::PromptedAnswer(std::string_view prompt) {
  for (;;) {
    PutText(prompt);
    PutText("? ");
    LineEditor editor(*this);
    std::string line;
    try {
      line = editor.ReadLine();
    } catch (...) {
      // The cursor is hidden on this way out too, before the exception goes on to the caller.
      screen_.SetShape(CursorShape::Hidden);
      throw;
    }
    screen_.SetShape(CursorShape::Hidden);
    screen_.LineEnd();
    if (auto answer = AnswerFromLine(line)) return *answer;
    screen_.LineEnd();
    PutText("Redo from start");
    screen_.LineEnd();
  }
}

std::string Console::ReadKeyNow() {
  Show();
  return terminal_.TakeKey();
}

bool Console::WaitForKey(std::int64_t timeout_ms) {
  return terminal_.WaitForKeys(0, timeout_ms);
}

std::string Console::ReadKeyWaiting(const std::function<void()>& each_round) {
  for (;;) {
    if (each_round) each_round();
    std::string key = ReadKeyNow();
    // An empty string means no key, so a wake-up that brings no key text leads to another round.
    if (!key.empty()) return key;
    WaitForKey(-1);
  }
}

void Console::Pause(int seconds, const std::function<bool()>& stop) {
  // Counted in the PC timer's ticks: 18 for one second, 36 for two.
  const double ticks = std::round(seconds * kTicksPerSecond);
  if (ticks <= 0.0) return;
  // One second is 18 ticks, or 989 ms; two are 36 ticks, or 1978 ms.
  const auto duration_ms = static_cast<std::int64_t>(std::llround(ticks * 1000.0 / kTicksPerSecond));
  // Only a key that goes down during the pause ends it (one that gives no
  // key text too); keys already waiting do not, and none is taken.
  const std::uint64_t seen = terminal_.KeyPresses();
  const std::int64_t deadline = clock_.MonotonicMs() + duration_ms;
  for (;;) {
    // Worked out afresh from the deadline, so a wait that returns early does not lengthen the
    // pause.
    const std::int64_t remaining = deadline - clock_.MonotonicMs();
    if (remaining <= 0 || (stop && stop())) return;
    if (terminal_.WaitForKeyPress(seen, remaining, stop)) return;
  }
}

void Console::FlushKeyboard() { terminal_.Flush(); }

std::string Console::TimeOfDayText() const { return korvanta::TimeOfDayText(clock_.Now()); }

void Console::Show() {
  // While paint_holds_ is not 0 nothing is sent; the screen goes out with the first Show after it
  // is back at 0.
  if (paint_holds_ == 0) terminal_.Show(screen_);
}

}  // namespace korvanta
