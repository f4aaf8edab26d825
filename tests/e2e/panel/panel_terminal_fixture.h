#pragma once
// The real program in a tmux pane of a chosen size and terminal type, with a
// silent serial line (no receiver) or none at all: the fixture of the panel's
// terminal tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "program_pane.h"
#include "silent_line.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {

inline constexpr int kMessageMs = 15000;

inline std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
inline std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

inline const std::string kPanelTitle = " KORVANTA (Ver. 1.11)";
inline const std::string kChoicesMessage = "  That isn't one of the choices.";
inline const std::string kVolume48 = " V)olume    =  48 " + Blanks(8) + "Home/End  Esc to MUTE";
inline const std::string kVolume49 = " V)olume    =  49 " + Blanks(8) + "Home/End  Esc to MUTE";

class PanelTerminal : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("KORVAHST.DAT", kDefaultSettings); }

  // `before` (variables for the panel) and `after` (what the pane's shell
  // runs once the panel has ended) go around the command.
  std::unique_ptr<TmuxSession> Start(const std::string& term = "tmux-256color", int cols = 80,
                                     int rows = 25, bool with_line = true,
                                     const std::string& after = "", const std::string& before = "") {
    if (with_line) line_ = std::make_unique<SilentLine>(dir_.path());
    const std::string command = before + " " +
                                ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e") +
                                " 2>stderr.txt" + after;
    return std::make_unique<TmuxSession>(command, dir_.path(), cols, rows, term);
  }

  static void WaitForPanel(const TmuxSession& pane) {
    ASSERT_TRUE(pane.WaitForRow(3, kPanelTitle, kStartMs)) << Dump(pane);
  }

  TempDir dir_;
  std::unique_ptr<SilentLine> line_;
};

}  // namespace korvanta::testing
