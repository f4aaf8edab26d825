/*
 * Appends one line per transfer or event to a text file, stamped with wall-clock time to the
 * microsecond. Nothing is written unless Open has succeeded and Close has not followed. Each line
 * is flushed at once, so a reader can follow the log while it grows.
 */
#include "byte_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace korvanta::sim {
namespace {

timespec Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts;
}

}  // namespace

void ByteLog::Open(const std::string& path) {
  // Releases the file of an earlier Open; the "w" mode then empties whatever the path held.
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) throw std::runtime_error(path + ": " + std::strerror(errno));
}

void ByteLog::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void ByteLog::Bytes(const char* direction, const std::string& bytes) {
  if (!file_) return;
  const timespec ts = Now();
  static const char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) {
    if (!hex.empty()) hex += ' ';
    // High digit first, so a carriage return is written as 0D.
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  std::fprintf(file_, "%lld.%06ld %s %s\n", static_cast<long long>(ts.tv_sec), ts.tv_nsec / 1000,
               direction, hex.c_str());
  std::fflush(file_);
}

void ByteLog::Event(const std::string& text) {
  if (!file_) return;
  const timespec ts = Now();
  std::fprintf(file_, "%lld.%06ld event %s\n", static_cast<long long>(ts.tv_sec),
               ts.tv_nsec / 1000, text.c_str());
  std::fflush(file_);
}

}  // namespace korvanta::sim
