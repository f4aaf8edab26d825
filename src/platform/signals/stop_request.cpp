/*
 * Turns SIGINT and SIGTERM into a flag to check and a pipe to wait on. The handler stores the
 * signal number, then writes one byte; Wait looks at the flag and sleeps on the pipe's read end.
 * No function here reads that byte, so the descriptor stays readable until the destructor closes
 * it.
 */
#include "platform/signals/stop_request.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace korvanta {
namespace {

// The handler can reach only what is static; one StopRequest at a time owns
// these while it lives.
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_signal = 0;
struct sigaction g_old_int {};
struct sigaction g_old_term {};

void OnSignal(int number) {
  // The interrupted code may be about to look at errno, which write can change.
  const int saved = errno;
  g_signal = number;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

StopRequest::StopRequest() {
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot make a pipe");
  g_signal = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &g_old_int);
  ::sigaction(SIGTERM, &action, &g_old_term);
}

// The old handlers go back first, since OnSignal needs the pipe open.
StopRequest::~StopRequest() {
  ::sigaction(SIGINT, &g_old_int, nullptr);
  ::sigaction(SIGTERM, &g_old_term, nullptr);
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

bool StopRequest::Asked() const { return g_signal != 0; }

int StopRequest::signal() const { return g_signal; }

int StopRequest::wake_fd() const { return g_pipe[0]; }

bool StopRequest::Wait(std::int64_t ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // A signal between this check and poll has left its byte in the pipe, so poll returns at once
  // and the flag is seen.
  while (!Asked()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return true;
    pollfd p{g_pipe[0], POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
  return false;
}

}  // namespace korvanta
