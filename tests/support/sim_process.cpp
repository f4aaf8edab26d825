/*
 * Runs the simulator as a child process and learns what it did from its log file. The constructor
 * spawns it and waits for its link, and the destructor ends it. The queries in between read the
 * whole log afresh on each call, so their answers grow as the simulator writes.
 */
#include "sim_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace korvanta::testing {

SimProcess::SimProcess(const std::filesystem::path& dir, std::vector<std::string> extra)
    : log_(dir / "sim.log") {
  const std::filesystem::path link = dir / "korvanta-serial";
  std::vector<std::string> args = {std::string(KORVANTA_BIN_DIR) + "/korvanta-sim", "--link",
                                   link.string(), "--log", log_.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  // The pointers lead into args, which must stay unchanged until the spawn; the null marks the end
  // of the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // At most 200 polls of 10 ms, about two seconds; a failed spawn skips the wait.
  for (int i = 0; i < 200 && pid_ > 0; ++i) {
    if (std::filesystem::is_symlink(link)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

SimProcess::~SimProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Collects the ended child, which would otherwise stay behind as a zombie.
  waitpid(pid_, &status, 0);
}

void SimProcess::Signal(int signal) const {
  if (pid_ > 0) kill(pid_, signal);
}

std::vector<std::string> SimProcess::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream in(log_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string SimProcess::BytesIn() const {
  std::string all;
  for (const std::string& line : LogLines()) {
    const auto at = line.find(" in ");
    if (at == std::string::npos) continue;
    if (!all.empty()) all += ' ';
    all += line.substr(at + 4);
  }
  return all;
}

int SimProcess::Events(const std::string& text) const {
  int count = 0;
  for (const std::string& line : LogLines()) {
    const auto at = line.find(" event ");
    // The text must follow " event " directly, 7 characters on, so "on" also counts a line that
    // continues with "online".
    count += at != std::string::npos && line.compare(at + 7, text.size(), text) == 0;
  }
  return count;
}

}  // namespace korvanta::testing
