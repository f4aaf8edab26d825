#include "platform/serial/trace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace korvanta {

namespace {

// "<seconds>.<microseconds> ", the time stamp that starts every line.
std::string Stamp(std::int64_t monotonic_us) {
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%" PRId64 ".%06" PRId64 " ", monotonic_us / 1'000'000,
                monotonic_us % 1'000'000);
  return stamp;
}

}  // namespace

std::string TraceBytesLine(std::int64_t monotonic_us, std::string_view direction,
                           std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string line = Stamp(monotonic_us) + std::string(direction) + " ";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (i > 0) line += ' ';
    line += kDigits[byte >> 4];
    line += kDigits[byte & 15];
  }
  return line + "\n";
}

std::string TraceEventLine(std::int64_t monotonic_us, std::string_view text) {
  // A path or a failure's text stays on its line, whatever it holds.
  std::string line = Stamp(monotonic_us) + "event ";
  for (const char c : text) line += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  return line + "\n";
}

std::int64_t MonotonicMicroseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

TraceFile::TraceFile(const std::string& path, std::int64_t max_bytes)
    : path_(path), max_bytes_(max_bytes) {
  Open();
}

void TraceFile::Open() {
  // O_NONBLOCK: a FIFO without a reader fails at once instead of hanging the
  // start; it is then refused below like any other file that is not regular.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
               0666);
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path_);
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw std::system_error(EINVAL, std::generic_category(), path_ + " is not a regular file");
  }
  size_ = 0;
}

void TraceFile::Rotate() {
  ::close(fd_);
  fd_ = -1;
  // rename moves the name itself, whatever stands at `path_`.1.
  if (::rename(path_.c_str(), (path_ + ".1").c_str()) != 0) return;
  try {
    Open();
  } catch (const std::system_error&) {
    return;  // the trace ends; the panel goes on
  }
  const std::string first =
      TraceEventLine(MonotonicMicroseconds(), "trace goes on from " + path_ + ".1");
  if (::write(fd_, first.data(), first.size()) == static_cast<ssize_t>(first.size())) {
    size_ = static_cast<std::int64_t>(first.size());
  }
}

TraceFile::~TraceFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TraceFile::Append(std::string_view line) {
  if (fd_ >= 0 && size_ > 0 && size_ + static_cast<std::int64_t>(line.size()) > max_bytes_) {
    Rotate();
  }
  if (fd_ < 0) return;
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
    size_ += n;
  }
}

}  // namespace korvanta
