/*
 * Reads a schedule file into memory under a size limit and keeps a parsed copy that follows
 * changes on disk. ReadScheduleBytes opens, checks and reads through one descriptor and reports
 * failure as a reason; the throwing variant serves the constructor, while Refresh turns a failure
 * into a message and keeps the old schedule. The stamp stored with each read is what Refresh
 * compares to see whether the file must be read again.
 */
#include "app/schedule_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "desk/schedule_messages.h"
#include "desk/schedule_reader.h"

namespace korvanta {
namespace {

FileStamp StampOf(const struct stat& st) {
  // Seconds and nanoseconds join in one number: 2 s and 5 ns give 2,000,000,005. The 64-bit cast
  // comes before the multiplication, which would overflow 32 bits.
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

std::string SystemReason(int error) { return std::strerror(error); }

// Closes the file on every return path of the reader. Copying is barred because two owners would
// close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ScheduleRead ReadScheduleBytes(const std::string& path) {
  ScheduleRead result;
  // Non-blocking, so that opening a FIFO no one writes returns at once.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    result.reason = SystemReason(errno);
    return result;
  }
  struct stat st {};
  // Asked of the open descriptor, not the path, so the checks hold for the very file that is read
  // even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) {
    result.reason = SystemReason(errno);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.reason = "it is not a regular file";
    return result;
  }
  const std::string too_big = "it is larger than 64 MB";
  if (st.st_size > kScheduleLimitBytes) {
    result.reason = too_big;
    return result;
  }
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t have = 0;
  // A steady 100-byte file fills the buffer in one read, the buffer grows to 65,636 bytes, and the
  // next read returns 0 and ends the loop. Short reads just go round again.
  for (;;) {
    // One byte of room past the end shows a file that grew meanwhile.
    if (have == bytes.size()) {
      if (bytes.size() > static_cast<std::size_t>(kScheduleLimitBytes)) {
        result.reason = too_big;
        return result;
      }
      bytes.resize(bytes.size() + 64 * 1024);
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.reason = SystemReason(errno);
      return result;
    }
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  // The last growth leaves up to 64 KB of room beyond the limit, so the total is checked once
  // more.
  if (have > static_cast<std::size_t>(kScheduleLimitBytes)) {
    result.reason = too_big;
    return result;
  }
  bytes.resize(have);
  if (::fstat(fd.get(), &st) == 0) result.file = ScheduleBytes{std::move(bytes), StampOf(st)};
  else result.reason = SystemReason(errno);
  return result;
}

ScheduleBytes ReadScheduleBytesOrThrow(const std::string& path) {
  ScheduleRead read = ReadScheduleBytes(path);
  if (!read.file) throw std::runtime_error("cannot read the schedule " + path + ": " + read.reason);
  return std::move(*read.file);
}

ScheduleFile::ScheduleFile(std::string path) : path_(std::move(path)) {
  ScheduleBytes file = ReadScheduleBytesOrThrow(path_);
  schedule_ = ReadSchedule(file.bytes);
  stamp_ = file.stamp;
}

std::optional<std::string> ScheduleFile::Refresh(std::int64_t monotonic_ms) {
  // `looked_` lets the first call through whatever the clock shows. The time is noted before the
  // file is looked at, so a missing file also waits 2000 ms for its next look.
  if (looked_ && monotonic_ms - last_look_ms_ < kLookEveryMs) return std::nullopt;
  looked_ = true;
  last_look_ms_ = monotonic_ms;
  struct stat st {};
  // A file replaced by a rename is briefly missing or half written: nothing
  // is told until a state of it can be read or found unreadable.
  if (::stat(path_.c_str(), &st) != 0) return std::nullopt;
  const FileStamp now = StampOf(st);
  if (now == stamp_) return std::nullopt;
  ScheduleRead read = ReadScheduleBytes(path_);
  if (!read.file) {
    stamp_ = now;  // told once, until the file changes again
    return ScheduleNotReloadedMessage(read.reason);
  }
  // The stamp comes from the read, not from `now`, since the file may have changed between the
  // two.
  stamp_ = read.file->stamp;
  schedule_ = ReadSchedule(read.file->bytes);
  return ScheduleReloadedMessage(schedule_);
}

}  // namespace korvanta
