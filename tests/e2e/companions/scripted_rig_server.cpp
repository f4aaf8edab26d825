/*
 * Runs a line-based TCP server on loopback for one client, on a thread of its own. The constructor
 * listens before it starts Serve, so a client may connect as soon as the object exists. Serve cuts
 * the stream into lines, notes each, hands it to the script and sends the answer, once or until
 * the client goes. The mutex guards the noted lines and the byte count, which the test may read
 * meanwhile.
 */
#include "scripted_rig_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>

namespace korvanta::testing {
namespace {

// Long enough for any companion to connect and finish; the server never
// outlives its test by more than this.
constexpr int kIdleMs = 20'000;

// send may take only part of the bytes, so the loop resumes where it stopped. MSG_NOSIGNAL makes a
// vanished peer a false return instead of a SIGPIPE.
bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

ScriptedRigServer::ScriptedRigServer(RigScript script) : script_(std::move(script)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof at;
  ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&at), sizeof at);
  ::listen(listen_fd_, 1);
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&at), &length);
  port_ = ntohs(at.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

// The shutdown wakes a Serve still waiting for a client. With a client connected, the join lasts
// until Serve returns, so close the client first.
ScriptedRigServer::~ScriptedRigServer() {
  ::shutdown(listen_fd_, SHUT_RDWR);
  thread_.join();
  ::close(listen_fd_);
}

std::vector<std::string> ScriptedRigServer::Received() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return received_;
}

std::size_t ScriptedRigServer::BytesSent() const {
  const std::lock_guard<std::mutex> hold(mutex_);
  return sent_;
}

void ScriptedRigServer::Note(const std::string& line) {
  const std::lock_guard<std::mutex> hold(mutex_);
  received_.push_back(line);
}

void ScriptedRigServer::Serve() {
  pollfd waiting{listen_fd_, POLLIN, 0};
  if (::poll(&waiting, 1, kIdleMs) <= 0) return;
  const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  const std::unique_ptr<int, void (*)(int*)> closing(new int(fd), [](int* p) {
    ::close(*p);
    delete p;
  });
  std::string pending;
  for (;;) {
    const std::size_t end = pending.find('\n');
    if (end == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, kIdleMs) <= 0) return;
      char buffer[512];
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      pending.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 1);
    // Noted before the script runs: a client that has its answer finds its line in Received().
    Note(line);
    const ScriptedAnswer answer = script_(line);
    switch (answer.kind) {
      case ScriptedAnswer::Kind::kBytes:
        if (!SendAll(fd, answer.bytes)) return;
        {
          const std::lock_guard<std::mutex> hold(mutex_);
          sent_ += answer.bytes.size();
        }
        break;
      case ScriptedAnswer::Kind::kFlood:
      case ScriptedAnswer::Kind::kTrickle:
        for (std::size_t i = 0;; ++i) {
          // Trickling "abc", i = 4 gives 4 % 3 = 1, so "b" goes out; bytes must not be empty here.
          const std::string piece = answer.kind == ScriptedAnswer::Kind::kFlood
                                        ? answer.bytes
                                        : answer.bytes.substr(i % answer.bytes.size(), 1);
          if (!SendAll(fd, piece)) return;
          {
            const std::lock_guard<std::mutex> hold(mutex_);
            sent_ += piece.size();
          }
          if (answer.every_ms > 0) {
            // The peer's pace, not a wait of the test: it ends when the client goes.
            pollfd gone{fd, POLLIN, 0};
            // The timeout sets the pace. Lines arriving now are dropped, never noted, and they
            // bring the next piece forward.
            if (::poll(&gone, 1, answer.every_ms) > 0) {
              char drop[64];
              if (::recv(fd, drop, sizeof drop, MSG_DONTWAIT) <= 0) return;
            }
          }
        }
    }
  }
}

RigScript HonestRigExcept(long long hz, std::function<std::optional<ScriptedAnswer>(const std::string&)> lie) {
  // Shared, so that copies of the returned function keep one frequency: after "F 7074000", "f"
  // answers 7074000. An F that lie answers leaves it unchanged.
  auto tuned = std::make_shared<long long>(hz);
  return [tuned, lie](const std::string& line) {
    if (std::optional<ScriptedAnswer> told = lie(line)) return *told;
    ScriptedAnswer answer;
    if (line == "f") {
      answer.bytes = std::to_string(*tuned) + "\n";
    } else if (line.rfind("F ", 0) == 0) {
      *tuned = std::stoll(line.substr(2));
      answer.bytes = "RPRT 0\n";
    } else if (line == "l STRENGTH") {
      answer.bytes = "-20\n";
    } else if (line == "l RAWSTR") {
      answer.bytes = "5000\n";
    } else {
      answer.bytes = "RPRT -11\n";
    }
    return answer;
  };
}

}  // namespace korvanta::testing
