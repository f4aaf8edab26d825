#include "tmux_session.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <thread>
#include <signal.h>
#include <unistd.h>

namespace korvanta::testing {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string UniqueSocket() {
  std::random_device random;  // distinct servers for every session of every test process
  return "korvanta-" + std::to_string(::getpid()) + "-" + std::to_string(random());
}

// tmux 3.3 sometimes leaves the pane's process unreaped (a zombie), and then
// never learns its status; so the pane's shell writes the command's status to
// a file of its own, and the tmux state is only a fallback.
std::filesystem::path StatusFile(const std::string& socket) {
  return std::filesystem::temp_directory_path() / (socket + ".status");
}

std::string ReadStatus(const std::string& socket) {
  std::ifstream in(StatusFile(socket));
  std::string status;
  in >> status;
  return status;
}

}  // namespace

std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += "'";
  return quoted;
}

TmuxSession::TmuxSession(const std::string& command, const std::filesystem::path& cwd, int cols,
                         int rows, const std::string& term)
    : socket_(UniqueSocket()), name_("panel"), cols_(cols), rows_(rows) {
  const std::string status = StatusFile(socket_).string();
  // KORVANTA_PORT of the shell that runs the tests must not steer a panel
  // under test onto a real port, nor the user's own configuration file and
  // data directory into it (or its saves into them): a test that wants any
  // of these sets it itself.
  const std::string xdg = (cwd / ".xdg").string();
  const std::string pane_command =
      "env -u KORVANTA_PORT XDG_CONFIG_HOME=" + ShellQuote(xdg + "/config") +
      " XDG_DATA_HOME=" + ShellQuote(xdg + "/data") + " TERM=" + ShellQuote(term) + " sh -c " +
      ShellQuote(command) + "; echo $? > " + ShellQuote(status);
  // The pane is kept after the command ends; the option is set in the same
  // tmux run, before the command starts.
  Tmux("start-server \\; set-option -wg remain-on-exit on \\; new-session -d -s " + name_ +
       " -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " -c " +
       ShellQuote(cwd.string()) + " " + ShellQuote(pane_command));
  server_pid_ = std::atoi(Trimmed(Tmux("display -p '#{pid}'")).c_str());
}

TmuxSession::~TmuxSession() {
  Tmux("kill-server");
  // A server that did not take the command is ended by its process id, so
  // that no server outlives its test holding the test's descriptors.
  if (server_pid_ > 0) {
    std::ifstream comm("/proc/" + std::to_string(server_pid_) + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("tmux", 0) == 0) ::kill(server_pid_, SIGKILL);
  }
  std::error_code ignored;
  std::filesystem::remove(StatusFile(socket_), ignored);
}

std::string TmuxSession::Tmux(const std::string& args) const {
  // A tmux client that never hears back from its server would hang the
  // test until ctest's time-out, with nothing said: each call is bounded,
  // and one cut short gives no output, as for a pane not ready yet.
  const std::string line =
      "timeout -k 5 60 tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null";
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run tmux");
  std::string output;
  std::array<char, 4096> buffer{};
  std::size_t got = 0;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), got);
  ::pclose(pipe);
  return output;
}

std::vector<std::string> TmuxSession::Capture() const {
  // The pane's size now (a resize may have changed it), then its rows.
  int cols = cols_;
  int rows = rows_;
  std::sscanf(Tmux("display -p -t " + name_ + " '#{pane_width} #{pane_height}'").c_str(), "%d %d",
              &cols, &rows);
  const std::string text = Tmux("capture-pane -p -N -t " + name_);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size() && static_cast<int>(lines.size()) < rows) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  lines.resize(static_cast<std::size_t>(rows));
  for (auto& line : lines) {
    if (static_cast<int>(line.size()) < cols) line.resize(static_cast<std::size_t>(cols), ' ');
  }
  return lines;
}

std::string TmuxSession::Row(int row) const { return Capture().at(row - 1); }

bool TmuxSession::WaitForText(std::string_view text, int timeout_ms) const {
  return WaitFor(
      [&](const std::vector<std::string>& screen) {
        for (const auto& line : screen) {
          if (line.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout_ms);
}

bool TmuxSession::WaitForRow(int row, std::string_view text, int timeout_ms) const {
  return WaitFor(
      [&](const std::vector<std::string>& screen) {
        return screen.at(row - 1).find(text) != std::string::npos;
      },
      timeout_ms);
}

void TmuxSession::SendKey(const std::string& name) const {
  // A single character is sent literally, so that ";" or "~" are not read as
  // tmux syntax or key names.
  if (name.size() == 1) {
    SendText(name);
  } else {
    Tmux("send-keys -t " + name_ + " " + ShellQuote(name));
  }
}

void TmuxSession::SendText(std::string_view text) const {
  if (text.empty()) return;
  // tmux takes an argument ending in ";" as the end of its command.
  std::string argument(text);
  if (argument.back() == ';') argument.insert(argument.size() - 1, "\\");
  Tmux("send-keys -t " + name_ + " -l " + ShellQuote(argument));
}

void TmuxSession::Resize(int cols, int rows) const {
  Tmux("resize-window -t " + name_ + " -x " + std::to_string(cols) + " -y " +
       std::to_string(rows));
}

bool TmuxSession::Dead() const {
  if (!ReadStatus(socket_).empty()) return true;
  // tmux marks the pane dead when its terminal closes, and learns the status
  // (or the signal) when it reaps the process: dead means both.
  const std::string state = Trimmed(
      Tmux("display -p -t " + name_ + " '#{pane_dead}:#{pane_dead_status}:#{pane_dead_signal}'"));
  return state.rfind("1:", 0) == 0 && state != "1::";
}

int TmuxSession::ExitStatus() const {
  std::string status = ReadStatus(socket_);
  if (status.empty()) status = Trimmed(Tmux("display -p -t " + name_ + " '#{pane_dead_status}'"));
  return status.empty() ? -1 : std::atoi(status.c_str());  // -1: not known
}

bool TmuxSession::WaitForExit(int timeout_ms) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (Dead()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    Sleep(20);
  }
}

TmuxSession::Cursor TmuxSession::CursorState() const {
  const std::string text =
      Tmux("display -p -t " + name_ + " '#{cursor_x} #{cursor_y} #{cursor_flag}'");
  Cursor cursor;
  int flag = 0;
  if (std::sscanf(text.c_str(), "%d %d %d", &cursor.x, &cursor.y, &flag) == 3) {
    cursor.shown = flag != 0;
  }
  return cursor;
}

int TmuxSession::PanePid() const {
  // The pane runs a shell that runs the command: follow single children down
  // to the command's own process.
  int pid = std::atoi(Trimmed(Tmux("display -p -t " + name_ + " '#{pane_pid}'")).c_str());
  for (int depth = 0; depth < 4 && pid > 0; ++depth) {
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                           "/children");
    std::vector<int> pids;
    for (int child = 0; children >> child;) pids.push_back(child);
    if (pids.size() != 1) break;
    pid = pids.front();
  }
  return pid;
}

void TmuxSession::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace korvanta::testing
