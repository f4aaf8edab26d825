/*
 * Stamps each client line with the UTC time and appends it to a file, falling back to memory when
 * there is no file or it fails. The constructor settles whether a file is in use, and Add goes by
 * fd_ alone. TellKept prints what memory holds to standard error and empties it.
 */
#include "platform/sockets/client_event_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/terminal_safe_text.h"

namespace korvanta {

std::string UtcStampNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

ClientEventLog::ClientEventLog(std::string path) : path_(std::move(path)) {
  // trouble_ stays empty as well, so TellKept reports no file problem.
  if (path_.empty()) return;
  // No link followed, no FIFO waited on: only a plain file takes the lines.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
               0644);
  if (fd_ < 0) {
    trouble_ = std::strerror(errno);
    return;
  }
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    trouble_ = "not a regular file";
    ::close(fd_);
    fd_ = -1;
  }
}

ClientEventLog::~ClientEventLog() {
  if (fd_ >= 0) ::close(fd_);
}

void ClientEventLog::Add(const std::string& line) {
  const std::string stamped = UtcStampNow() + " " + line + "\n";
  if (fd_ >= 0) {
    const ssize_t wrote = ::write(fd_, stamped.data(), stamped.size());
    if (wrote == static_cast<ssize_t>(stamped.size())) return;
    // The full line is kept below even if part of it reached the file; with fd_ at -1, later lines
    // go straight to memory.
    trouble_ = wrote < 0 ? std::strerror(errno) : "a line was cut short";
    ::close(fd_);
    fd_ = -1;
  }
  // The earliest lines are the ones kept: the 1001st only raises left_out_ to 1.
  if (kept_.size() < kKeptLimit) {
    kept_.push_back(stamped);
  } else {
    ++left_out_;
  }
}

void ClientEventLog::TellKept() {
  if (!trouble_.empty()) {
    std::fprintf(stderr, "korvanta: %s: %s; the network port's clients follow here\n",
                 TerminalSafeText(path_).c_str(), trouble_.c_str());
  }
  // Add ended each kept line with a newline, so size() - 1 cannot wrap.
  for (const std::string& line : kept_) std::fputs(TerminalSafeText(line.substr(0, line.size() - 1)).append("\n").c_str(), stderr);
  if (left_out_ > 0) std::fprintf(stderr, "korvanta: %zu more client lines left out\n", left_out_);
  kept_.clear();
  left_out_ = 0;
}

}  // namespace korvanta
