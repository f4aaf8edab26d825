#pragma once
// The line editor of prompted input and the reading of an answer from the
// typed line. Internal to Console.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/screen.h"

namespace korvanta {

class Console;

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;

  // Edits on the console's screen, with the console's key read.
  explicit LineEditor(Console& console);
  // Edits a line typed at the cursor until Enter; leaves the cursor after the
  // end of the line. Ctrl+C writes "*Break*" and throws BreakRequested.
  std::string ReadLine();

 private:
  // Handles one key text; returns true on Enter.
  bool Handle(const std::string& key);
  void TypeCharacter(unsigned char c);
  void HandleSpecial(unsigned char scan_code);
  // Draws the line from its start, blanking `previous_length` cells if the
  // line got shorter, and puts the cursor on the edit position.
  void Redraw(std::size_t previous_length);
  void PutTracked(unsigned char c);
  void ShowShape();

  Console& console_;
  Screen& screen_;
  std::string line_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  int start_row_;
  int start_column_;
  std::vector<std::pair<int, int>> cells_;  // screen cell of each position
};

// The answer in a typed line, or nothing when the line is bad (a comma
// outside double quotes, or more than blanks after a closing quote).
std::optional<std::string> AnswerFromLine(std::string_view line);

}  // namespace korvanta
