#pragma once
// The real program (korvanta-e2e) in a tmux pane, run by a command line the
// test writes, with the helpers those tests share.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {

// Long enough for an identification that gives up, then its 2 s message.
inline constexpr int kStartMs = 20000;
inline const char* const kDefaultSettings =
    "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
    "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
inline const std::string kTitleWithReceiver = " Ten-Tec RX-320 PC Radio (ROM 1.06)";

inline std::string Dump(const TmuxSession& pane) {
  std::string text;
  for (const auto& line : pane.Capture()) text += "|" + line + "|\n";
  return text;
}

// Polls `done` until it holds or `timeout_ms` has passed.
inline bool Eventually(const std::function<bool()>& done, int timeout_ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    TmuxSession::Sleep(20);
  }
  return true;
}

// The real program in a pane of `dir`, with standard error to stderr.txt.
inline std::string Panel(const std::string& environment, const std::string& args) {
  return environment + " exec " + ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e") +
         " " + args + " 2>stderr.txt";
}

// The same, for a program that prints and ends at once: the pane's shell
// then waits for Enter, since the terminal's hang-up when the shell ends
// could drop output that tmux has not read yet.
inline std::string PanelThenWait(const std::string& environment, const std::string& args) {
  return environment + " " + ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e") + " " +
         args + " 2>stderr.txt; s=$?; echo \"[ended $s]\"; read reply; exit $s";
}

// A directory with the default settings file, so that start-up does not
// pause over the missing-file message.
class ProgramPane : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("KORVAHST.DAT", kDefaultSettings); }
  TempDir dir_;
};

}  // namespace korvanta::testing
