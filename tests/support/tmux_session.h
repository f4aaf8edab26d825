#pragma once
// A real terminal for end-to-end tests: a private tmux server running one
// command in a pane of exactly the given size.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta::testing {

class TmuxSession {
 public:
  // Starts `command` (run by sh) in `cwd`, in a detached pane of cols x rows,
  // with TERM set to `term` inside the pane. The pane stays after the command
  // ends, so its exit status can be read.
  TmuxSession(const std::string& command, const std::filesystem::path& cwd, int cols = 80,
              int rows = 25, const std::string& term = "tmux-256color");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The pane: `rows` lines of exactly `cols` characters.
  std::vector<std::string> Capture() const;
  std::string Row(int row) const;  // 1-based
  // Polls until `text` stands anywhere on the screen (or on `row`, 1-based).
  bool WaitForText(std::string_view text, int timeout_ms = 15000) const;
  bool WaitForRow(int row, std::string_view text, int timeout_ms = 15000) const;
  // Polls until `predicate(capture)` holds.
  template <typename Pred>
  bool WaitFor(Pred predicate, int timeout_ms = 15000) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
      if (predicate(Capture())) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      Sleep(20);
    }
  }

  // tmux key names: "Up", "Home", "IC", "DC", "PPage", "NPage", "F1",
  // "Escape", "Tab", "Enter", "BSpace", "C-c", or literal single characters.
  void SendKey(const std::string& name) const;
  // Literal text, character by character.
  void SendText(std::string_view text) const;
  void Resize(int cols, int rows) const;

  bool Dead() const;
  int ExitStatus() const;  // valid once Dead()
  bool WaitForExit(int timeout_ms = 15000) const;
  struct Cursor {
    int x = 0, y = 0;  // 0-based, as tmux gives them
    bool shown = false;
  };
  Cursor CursorState() const;
  int PanePid() const;

  static void Sleep(int ms);

 private:
  std::string Tmux(const std::string& args) const;  // runs tmux, returns stdout
  std::string socket_;
  std::string name_;
  int cols_, rows_;
  int server_pid_ = -1;
};

// Quotes a text for sh.
std::string ShellQuote(std::string_view text);

}  // namespace korvanta::testing
