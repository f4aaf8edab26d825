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

TraceFile::TraceFile(const std::string& path) {
  // O_NONBLOCK: a FIFO without a reader fails at once instead of hanging the
  // start; it is then refused below like any other file that is not regular.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
               0666);
  if (fd_ < 0) throw std::system_error(errno, std::generic_category(), path);
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw std::system_error(EINVAL, std::generic_category(), path + " is not a regular file");
  }
}

TraceFile::~TraceFile() {
  if (fd_ >= 0) ::close(fd_);
}

void TraceFile::Append(std::string_view line) {
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace korvanta
