// The settings file is written with the system's own calls here only: the
// standard streams cannot flush a file or a directory to the disk.
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/run_time_error.h"

namespace korvanta {
namespace {

[[noreturn]] void Fail(int error_code, const std::string& what, const std::string& path) {
  throw RunTimeError(FileErrorNumber(error_code),
                     what + " " + path + ": " + std::strerror(error_code));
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

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(errno, "cannot write", path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncFile(int fd, const std::string& path) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) Fail(errno, "cannot flush", path);
  }
}

}  // namespace

ErrorNumber FileErrorNumber(int error_code) {
  switch (error_code) {
    case ENOSPC:
    case EDQUOT:
      return ErrorNumber::kDiskFull;
    case EACCES:
    case EROFS:
    case EPERM:
      return ErrorNumber::kPathFileAccessError;
    default:
      return ErrorNumber::kDeviceIoError;
  }
}

std::optional<std::string> PosixFileSystem::Read(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  FileDescriptor file(fd);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0 || S_ISDIR(status.st_mode)) return std::nullopt;
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    // A read error ends the reading like the end of the file.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

void PosixFileSystem::WriteDurably(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) Fail(errno, "cannot create", path);
  FileDescriptor file(fd);
  try {
    WriteAll(file.get(), bytes, path);
    SyncFile(file.get(), path);
    if (file.Close() != 0) Fail(errno, "cannot close", path);
  } catch (...) {
    Remove(path);
    throw;
  }
}

void PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) Fail(errno, "cannot rename to", to);
}

void PosixFileSystem::SyncDirectory(const std::string& dir) {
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

void PosixFileSystem::Remove(const std::string& path) {
  // unlink, not remove: a directory standing in the way is not ours to delete.
  ::unlink(path.c_str());
}

}  // namespace korvanta
