/*
 * Appends bytes to a file, FIFO or device that stays open between writes. Open installs the
 * descriptor and resets the state tied to it, FollowName reopens when the name leads elsewhere,
 * and both append calls go through Write. What a full FIFO or device leaves over waits in
 * unfinished_ and goes out before any later bytes.
 */
#include "platform/files/posix_append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>

#include "platform/files/posix_file_errors.h"
#include "seams/file_system.h"

namespace korvanta {

PosixAppendFile::PosixAppendFile(const std::string& path) : path_(path) { Open(); }

PosixAppendFile::~PosixAppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

void PosixAppendFile::Open() {
  // O_NONBLOCK: a FIFO without a reader fails at once instead of holding the
  // panel; a FIFO or a device keeps it, so that a reader that stops reading
  // never stops the panel's one wait.
  int fd = -1;
  do {
    fd = ::open(path_.c_str(),
                O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
                0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0 && errno == ELOOP) {
    throw FileError(ErrorNumber::kPathFileAccessError,
                    "cannot open " + path_ + ": it is a symbolic link, which is not followed",
                    "a symbolic link");
  }
  if (fd < 0) FailFile(errno, "cannot open", path_);
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    const int error = errno;
    ::close(fd);
    FailFile(error, "cannot open", path_);
  }
  // The former descriptor is closed only once the new one is open and examined, so a failed reopen
  // throws with the old file still in place.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  regular_ = S_ISREG(status.st_mode);
  was_empty_ = !regular_ || status.st_size == 0;
  unfinished_.clear();
}

NameCheck PosixAppendFile::FollowName() {
  struct stat named {};
  struct stat open {};
  const bool there = ::lstat(path_.c_str(), &named) == 0;
  // Device and inode together identify a file: after a rename or deletion they no longer match,
  // and Open creates the name if it is gone.
  if (there && ::fstat(fd_, &open) == 0 && named.st_dev == open.st_dev &&
      named.st_ino == open.st_ino) {
    return NameCheck::kSameFile;
  }
  Open();
  return was_empty_ ? NameCheck::kReopenedEmpty : NameCheck::kReopened;
}

// False means nothing was taken, so the same bytes can be offered again. True may leave a tail: if
// a FIFO takes 60 of 100 bytes, the other 40 are kept in unfinished_.
bool PosixAppendFile::Write(std::string_view bytes) {
  struct stat before {};
  const bool sized = regular_ && ::fstat(fd_, &before) == 0;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !regular_) {
      if (rest.size() == bytes.size()) return false;
      unfinished_.assign(rest);
      return true;
    }
    if (written < 0) {
      const int error = errno;
      // A line cut short (the disk filled in the middle) is taken back, so
      // that the file holds whole lines only.
      if (sized && rest.size() != bytes.size()) {
        while (::ftruncate(fd_, before.st_size) != 0 && errno == EINTR) {
        }
      }
      FailFile(error, "cannot write", path_);
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool PosixAppendFile::TryAppend(std::string_view bytes) {
  if (!unfinished_.empty()) {
    const std::string start = std::move(unfinished_);
    unfinished_.clear();
    if (!Write(start)) {
      unfinished_ = start;
      return false;
    }
    // The tail went out only in part and its rest is kept again; the new bytes are not begun, so
    // they cannot land in the middle of it.
    if (!unfinished_.empty()) return false;
  }
  return Write(bytes);
}

void PosixAppendFile::Append(std::string_view bytes) {
  if (!TryAppend(bytes)) {
    FailFile(EAGAIN, "cannot write", path_ + " (its reader is not reading)");
  }
}

}  // namespace korvanta
