#pragma once
// The file of --trace: one line per read from or write to the serial port,
// in the form korvanta-sim --log writes, seen from this side of the line:
//   <seconds, 6 decimals> out <hex bytes>    what the panel sent
//   <seconds, 6 decimals> in <hex bytes>     what it read
//   <seconds, 6 decimals> event <text>       open, close, a failure
// The seconds are the monotonic clock's, so the gaps are true even when the
// time of day is set meanwhile.
#include <cstdint>
#include <string>
#include <string_view>

namespace korvanta {

// One line, its '\n' included. `bytes` as upper-case hex pairs, one blank
// between them.
std::string TraceBytesLine(std::int64_t monotonic_us, std::string_view direction,
                           std::string_view bytes);
std::string TraceEventLine(std::int64_t monotonic_us, std::string_view text);

// The monotonic clock in microseconds.
std::int64_t MonotonicMicroseconds();

// The trace's size before it is rotated once, unless the operator names
// another (--trace-max).
inline constexpr std::int64_t kDefaultTraceMaxBytes = 64LL * 1024 * 1024;

class TraceFile {
 public:
  // Creates or empties `path`, a regular file; a symbolic link as the last
  // part of the path is refused, and so is anything but a regular file.
  // Throws std::system_error naming the path. A line that would take the
  // file past `max_bytes` first moves it to `path`.1 (replacing what was
  // there) and begins `path` afresh, so the two hold at most twice that.
  explicit TraceFile(const std::string& path, std::int64_t max_bytes = kDefaultTraceMaxBytes);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  // Writes one line whole. A failing write (a full disk) is dropped: the
  // trace is a help for the operator and must not stop the panel.
  void Append(std::string_view line);

 private:
  void Open();
  void Rotate();

  std::string path_;
  std::int64_t max_bytes_;
  std::int64_t size_ = 0;  // what this run wrote to the file at `path_`
  int fd_ = -1;
};

}  // namespace korvanta
