// The settings file is written with the system's own calls here only: the
// standard streams cannot flush a file or a directory to the disk.
#include "state/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/run_time_error.h"

namespace korvanta {
namespace {

[[noreturn]] void Fail(int error_code, const std::string& what, const std::filesystem::path& path) {
  throw RunTimeError(FileErrorNumber(error_code),
                     what + " " + path.string() + ": " + std::strerror(error_code));
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports the result (a delayed write error shows here).
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "cannot write", path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncFile(int fd, const std::filesystem::path& path) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) Fail(errno, "cannot flush", path);
  }
}

}  // namespace

int FileErrorNumber(int error_code) {
  switch (error_code) {
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EACCES:
    case EROFS:
    case EPERM:
      return kPathFileAccessError;
    default:
      return kDeviceIoError;
  }
}

void WriteFileDurably(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail(errno, "cannot create", path);
  FileDescriptor file(fd);
  try {
    WriteAll(file.get(), bytes, path);
    SyncFile(file.get(), path);
    if (file.Close() != 0) Fail(errno, "cannot close", path);
  } catch (...) {
    RemoveQuietly(path);
    throw;
  }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(errno, "cannot open", path);
  FileDescriptor file(fd);
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "cannot read", path);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) Fail(errno, "cannot rename to", to);
}

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail(errno, "cannot open directory", dir);
  FileDescriptor directory(fd);
  while (::fsync(directory.get()) != 0) {
    if (errno == EINTR) continue;
    // Some file systems cannot flush a directory; the renames stand anyway.
    if (errno == EINVAL || errno == ENOTSUP) return;
    Fail(errno, "cannot flush directory", dir);
  }
}

void RemoveQuietly(const std::filesystem::path& path) {
  // unlink, not remove: a directory standing in the way is not ours to delete.
  ::unlink(path.c_str());
}

}  // namespace korvanta
