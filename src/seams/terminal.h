#pragma once
// The text console and keyboard. Keys are PC key texts: one character for an
// ordinary key, or a zero character followed by the scan code for a special key.
// The implementation keeps its own type-ahead buffer of such key texts.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace korvanta {

class Screen;

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Paint the 80x25 model (cells, cursor position and shape) on the terminal.
  virtual void Show(const Screen& screen) = 0;
  // Takes the oldest waiting key text; empty when none is waiting. Never blocks.
  virtual std::string TakeKey() = 0;
  // Blocks until more than `count` keys are waiting or `timeout_ms` has passed
  // (a negative timeout waits without limit). Returns whether the count was
  // exceeded.
  virtual bool WaitForKeys(std::size_t count, std::int64_t timeout_ms) = 0;
  // A count that grows whenever a key goes down, also one that gives no key
  // text (a character the screen's code page lacks, a key the panel does not
  // tell apart, a lone Shift where the terminal reports it).
  virtual std::uint64_t KeyPresses() = 0;
  // Blocks until KeyPresses() exceeds `seen` or `timeout_ms` has passed, or
  // `stop` (when given) holds after something the wait served (another
  // program's set ends a sweep's pause). Returns whether a key went down.
  virtual bool WaitForKeyPress(std::uint64_t seen, std::int64_t timeout_ms,
                               const std::function<bool()>& stop) = 0;
  // Discards every waiting key.
  virtual void Flush() = 0;
  virtual void Beep() = 0;
};

}  // namespace korvanta
