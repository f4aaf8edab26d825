/*
 * Runs the serving loop on a thread of its own and steers it from outside. Requests and injected
 * bytes are left in the shared device, then a byte in a pipe wakes the loop. Start opens log, pipe
 * and line before the thread exists; Stop takes them down only after the thread has ended.
 */
#include "pty_server.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "pty_line.h"

namespace korvanta::sim {

PtyServer::PtyServer(PtyServerOptions options)
    : options_(std::move(options)),
      shared_(options_.device),
      loop_(options_.link_path, options_.pace, options_.banner, shared_, log_) {}

PtyServer::~PtyServer() { Stop(); }

void PtyServer::Start() {
  if (started_) return;
  if (!options_.log_path.empty()) log_.Open(options_.log_path);
  if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  loop_.OpenLine();
  started_ = true;
  // Signals are for the thread that owns the terminal: the server's thread
  // starts with all of them blocked.
  sigset_t all, saved;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &saved);
  thread_ = std::thread([this] { loop_.Run(wake_[0]); });
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

void PtyServer::Stop() {
  if (!started_) return;
  Post(LineRequest::kStop);
  // The loop belongs to the thread until this returns, so the line must not be closed sooner.
  thread_.join();
  started_ = false;
  loop_.CloseLine();
  RemoveLink(options_.link_path);
  log_.Event("stop");
  for (int& fd : wake_) {
    close(fd);
    fd = -1;
  }
  log_.Close();
}

void PtyServer::Inject(const std::string& bytes) {
  // Stored before the wake-up, so the woken thread finds the bytes there.
  shared_.Inject(bytes);
  Wake();
}

void PtyServer::HangUp(std::int64_t return_after_ms) {
  Post(LineRequest::kHangUp, return_after_ms);
}

void PtyServer::Reconnect() { Post(LineRequest::kReconnect); }

void PtyServer::Post(LineRequest request, std::int64_t return_after_ms) {
  shared_.Post({request, return_after_ms});
  Wake();
}

void PtyServer::Wake() {
  const char c = 0;
  // The result can be ignored when the pipe is full: the bytes in it already keep the read end
  // readable.
  [[maybe_unused]] ssize_t n = write(wake_[1], &c, 1);
}

}  // namespace korvanta::sim
