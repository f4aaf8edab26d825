/*
 * Runs shell command lines to their end and asks one-line questions of servers on the loopback
 * address. RunInDir sends both output streams to files in the run's directory and reads them back
 * once the shell has returned; Program builds a quoted command line for it. DummyRigctld forks a
 * server and tries its port until a connection is accepted, and its Ask goes through AskServer,
 * which opens a new connection for each question.
 */
#include "companion_run.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tmux_session.h"

namespace korvanta::testing {
namespace {

std::string Slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

Finished RunInDir(const std::string& command, const std::filesystem::path& dir) {
  const std::filesystem::path out = dir / "run.out";
  const std::filesystem::path err = dir / "run.err";
  // The parentheses put the redirections on the whole of `command`, so a list such as "cd x &&
  // prog" is captured in full. The output files are opened after the cd, so `dir` has to be
  // absolute for the shell and Slurp to mean the same files.
  const std::string line = "cd " + ShellQuote(dir.string()) + " && (" + command + ") </dev/null >" +
                           ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
  const int raw = std::system(line.c_str());
  Finished done;
  // -1 lies outside the exit statuses 0 to 255, so a shell ended by a signal cannot pass for one
  // that exited.
  done.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  done.out = Slurp(out);
  done.err = Slurp(err);
  return done;
}

std::string Program(const std::string& name, const std::vector<std::string>& args) {
  std::string line = ShellQuote(std::string(KORVANTA_BIN_DIR) + "/" + name);
  for (const std::string& arg : args) line += " " + ShellQuote(arg);
  return line;
}

DummyRigctld::DummyRigctld(int port) : port_(port) {
  pid_ = ::fork();
  if (pid_ == 0) {
    const std::string text = std::to_string(port);
    ::execlp("rigctld", "rigctld", "-m", "1", "-T", "127.0.0.1", "-t", text.c_str(), nullptr);
    ::_exit(127);
  }
  // Ready once it accepts a connection.
  for (int tries = 0; tries < 200 && !listening_; ++tries) {
    // 200 tries with 20 ms between them allow about 4 s. If the exec failed, the child has exited
    // with 127, the tries run out and listening() stays false.
    const int fd = Connect(port);
    if (fd >= 0) {
      ::close(fd);
      listening_ = true;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

DummyRigctld::~DummyRigctld() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string DummyRigctld::Ask(const std::string& line) const {
  std::string answer;
  // Only an empty answer is asked again: "(no connection)" is text and ends the loop at once.
  for (int tries = 0; tries < 5 && answer.empty(); ++tries) answer = AskServer(port_, line);
  return answer;
}

std::string AskServer(int port, const std::string& line) {
  const int fd = Connect(port);
  if (fd < 0) return "(no connection)";
  const std::string sent = line + "\n";
  ::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
  std::string got;
  while (got.find('\n') == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // The 5 s limit is for each wait, not for the whole answer; on a timeout or a closed
    // connection, what came so far is returned.
    if (::poll(&p, 1, 5000) <= 0) break;
    char buffer[256];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return got.substr(0, got.find('\n'));
}

}  // namespace korvanta::testing
