#include "platform/files/posix_append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>

#include "platform/files/posix_file_errors.h"
#include "seams/file_system.h"

namespace korvanta {

PosixAppendFile::PosixAppendFile(const std::string& path) : path_(path) {
  // O_NONBLOCK: a FIFO without a reader fails at once instead of holding the
  // start; it is cleared again for the writes.
  do {
    fd_ = ::open(path.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK,
                 0644);
  } while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0 && errno == ELOOP) {
    throw FileError(ErrorNumber::kPathFileAccessError,
                    "cannot open " + path + ": it is a symbolic link, which is not followed",
                    "a symbolic link");
  }
  if (fd_ < 0) FailFile(errno, "cannot open", path);
  struct stat status {};
  const int flags = ::fcntl(fd_, F_GETFL);
  if (::fstat(fd_, &status) != 0 || flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd_);
    FailFile(error, "cannot open", path);
  }
  regular_ = S_ISREG(status.st_mode);
  was_empty_ = !regular_ || status.st_size == 0;
}

PosixAppendFile::~PosixAppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

void PosixAppendFile::Append(std::string_view bytes) {
  struct stat before {};
  const bool sized = regular_ && ::fstat(fd_, &before) == 0;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t written = ::write(fd_, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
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
}

}  // namespace korvanta
