// The settings file is written with the system's own calls here only: the
// standard streams cannot flush a file or a directory to the disk, nor
// refuse a link or a FIFO standing at a name.
#include "platform/files/posix_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/run_time_error.h"
#include "platform/files/posix_file_descriptor.h"
#include "platform/files/posix_file_errors.h"

namespace korvanta {
namespace {

// The inode number alone may come back at once for an entry made anew (a
// file system that reuses freed numbers, a pty of the same index); its
// change time, to the nanosecond, does not.
std::string EntryIdentity(const struct stat& entry) {
  return std::to_string(entry.st_dev) + ":" + std::to_string(entry.st_ino) + ":" +
         std::to_string(entry.st_rdev) + "@" + std::to_string(entry.st_ctim.tv_sec) + "." +
         std::to_string(entry.st_ctim.tv_nsec);
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      FailFile(errno, "cannot write", path);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SyncFile(int fd, const std::string& path) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) FailFile(errno, "cannot flush", path);
  }
}

}  // namespace

PathLook PosixFileSystem::LookAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {PathLook::Kind::kUnreachable, std::strerror(errno)};
  }
  if (!S_ISREG(status.st_mode)) return {PathLook::Kind::kOther, ""};
  const bool readable = ::access(path.c_str(), R_OK) == 0;
  return {PathLook::Kind::kRegularFile, readable ? "" : std::strerror(errno)};
}

std::optional<std::string> PosixFileSystem::ReadRegularFile(const std::string& path) {
  // Looked at before the open, so that a device is never opened at all; the
  // open never waits (a FIFO without a writer), and fstat settles what was
  // opened in case the name changed in between.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  FileDescriptor file(fd);
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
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
  return ::lstat(path.c_str(), &status) == 0;
}

std::string PosixFileSystem::Identity(const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return "";
  std::string identity = EntryIdentity(entry);
  struct stat target {};
  if (S_ISLNK(entry.st_mode) && ::stat(path.c_str(), &target) == 0) identity += " " + EntryIdentity(target);
  return identity;
}

void PosixFileSystem::CreateDurably(const std::string& path, std::string_view bytes) {
  // O_EXCL: a link or a FIFO planted at the name is an error, never followed
  // or opened. The mode is 0666 less the umask, as for any new file.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) FailFile(errno, "cannot create", path);
  FileDescriptor file(fd);
  try {
    WriteAll(file.get(), bytes, path);
    SyncFile(file.get(), path);
    if (file.Close() != 0) FailFile(errno, "cannot close", path);
  } catch (...) {
    Remove(path);  // ours: O_EXCL made it
    throw;
  }
}

void PosixFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) FailFile(errno, "cannot write", path);
  FileDescriptor file(fd);
  WriteAll(file.get(), bytes, path);
  if (file.Close() != 0) FailFile(errno, "cannot close", path);
}

bool PosixFileSystem::HardLink(const std::string& from, const std::string& to) {
  // Flags 0: a link at `from` gets the second name itself, as a rename would.
  if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) return true;
  if (NoHardLinks(errno)) return false;
  FailFile(errno, "cannot link to", to);
}

void PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) FailFile(errno, "cannot rename to", to);
}

void PosixFileSystem::SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) FailFile(errno, "cannot open directory", dir);
  FileDescriptor directory(fd);
  while (::fsync(directory.get()) != 0) {
    if (errno == EINTR) continue;
    // Some file systems cannot flush a directory; the renames stand anyway.
    if (errno == EINVAL || errno == ENOTSUP) return;
    FailFile(errno, "cannot flush directory", dir);
  }
}

void PosixFileSystem::MakeDirectories(const std::string& path) {
  // Folder by folder from the top; mkdir never follows a link at its name.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    const bool last = end == std::string::npos || end + 1 == path.size();
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      FailFile(errno, "cannot make directory", folder);
    }
    if (last) break;
  }
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) FailFile(errno, "cannot make directory", path);
  if (S_ISLNK(status.st_mode)) {
    throw FileError(ErrorNumber::kPathFileAccessError, path + " is a link, not a directory",
                    "directory is a link");
  }
  if (!S_ISDIR(status.st_mode)) FailFile(ENOTDIR, "cannot make directory", path);
}

void PosixFileSystem::Remove(const std::string& path) {
  // unlink, not remove: a directory standing in the way is not ours to
  // delete, and a link goes without its target.
  ::unlink(path.c_str());
}

}  // namespace korvanta
