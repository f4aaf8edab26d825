#pragma once
// A console on a scripted terminal and a fake clock.
#include <gtest/gtest.h>

#include <string>

#include "screen/console.h"
#include "fake_clock.h"
#include "scripted_terminal.h"

namespace korvanta::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  // The row with trailing blanks removed.
  std::string Row(int row) const {
    std::string text = console.screen().RowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  void ExpectCursor(int row, int column) const {
    EXPECT_EQ(console.screen().Row(), row);
    EXPECT_EQ(console.screen().Column(), column);
  }
  // Marks every cell of a row with `c`, so that a test sees what was written.
  void Fill(int row, char c) {
    const int keep_row = console.screen().Row();
    const int keep_column = console.screen().Column();
    console.PlaceCursor(row, 1);
    console.WriteText(std::string(79, c), Ending::None);
    console.WriteText(std::string(1, c), Ending::None);
    console.screen().MoveCursor(keep_row, keep_column);
  }

  FakeClock clock;
  ScriptedTerminal terminal{clock};
  Console console{terminal, clock};
};

}  // namespace korvanta::testing
