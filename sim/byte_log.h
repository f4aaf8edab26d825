#pragma once
// The simulator's log: every byte both ways and the line's events, each with
// a time stamp. Other tools read it, so the format is fixed:
//   <seconds since the epoch, 6 decimals> in|out <hex bytes>
//   <time> event line /dev/pts/N | hangup | tuned <dial MHz> MHz | stop
#include <cstdio>
#include <string>

namespace korvanta::sim {

class ByteLog {
 public:
  ByteLog() = default;
  ~ByteLog() { Close(); }
  ByteLog(const ByteLog&) = delete;
  ByteLog& operator=(const ByteLog&) = delete;

  // Starts a new log at `path`; throws std::runtime_error when it cannot be
  // made. Until then, and after Close, nothing is written.
  void Open(const std::string& path);
  void Close();

  // One line for bytes read from ("in") or written to ("out") the panel.
  void Bytes(const char* direction, const std::string& bytes);
  void Event(const std::string& text);

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace korvanta::sim
