/*
 * Reads a secret from the first line of a small private file, or throws with the reason. The type
 * and permission checks use the open descriptor, so they apply to the very file that is read.
 * Problems found while it is open are collected in a string, so that the descriptor is closed
 * before Refuse throws.
 */
#include "platform/sockets/listen_secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace korvanta {
namespace {

// A secret is a line, not a document.
constexpr std::size_t kSecretFileLimit = 4096;

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw std::runtime_error("listen-secret-file " + path + ": " + why);
}

}  // namespace

std::string ReadListenSecretFile(const std::string& path) {
  // Never waits on a FIFO or a device at the name.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Refuse(path, std::strerror(errno));
  struct stat status {};
  std::string text;
  std::string problem;
  if (::fstat(fd, &status) != 0) {
    problem = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    // Any group or other bit refuses the file: 0640 & 077 leaves 040, while 0600 leaves 0.
    problem = "not a regular file";
  } else if ((status.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    problem = std::string("permissions ") + mode + " are too open: others may read it (chmod 600 it)";
  } else {
    // The extra byte tells a full file from an oversized one: 4096 bytes pass, 4097 do not. The
    // limit counts the whole file, not just its first line.
    char buffer[kSecretFileLimit + 1];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.size() > kSecretFileLimit) break;
    }
    if (got < 0) problem = std::strerror(errno);
    if (text.size() > kSecretFileLimit) problem = "longer than a secret needs (4096 bytes)";
  }
  ::close(fd);
  if (!problem.empty()) Refuse(path, problem);
  const std::size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  if (text.empty()) Refuse(path, "its first line is empty");
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and be refused as
  // blanks.
  for (const char c : text) {
    // A secret travels as one word of a protocol line.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) Refuse(path, "the secret holds a blank or a control byte");
  }
  return text;
}

}  // namespace korvanta
