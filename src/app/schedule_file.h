#pragma once
// The one way a schedule file is read, by the panel and by korvanta-scan:
// a regular file of at most 64 MB (a season is about 0.5 MB), so that a
// device, a FIFO or a runaway file cannot hold the start or eat the memory.
#include <cstdint>
#include <optional>
#include <string>

#include "desk/schedule_source.h"

namespace korvanta {

inline constexpr std::int64_t kScheduleLimitBytes = 64LL * 1024 * 1024;

// What tells one state of a file from another.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

struct ScheduleBytes {
  std::string bytes;
  FileStamp stamp;
};

// The file's bytes, or the reason it cannot be had ("it is not a regular
// file", "it is larger than 64 MB", the system's reason).
struct ScheduleRead {
  std::optional<ScheduleBytes> file;
  std::string reason;
};
ScheduleRead ReadScheduleBytes(const std::string& path);

// The same, as one line for standard error: throws std::runtime_error with
// "cannot read the schedule PATH: REASON".
ScheduleBytes ReadScheduleBytesOrThrow(const std::string& path);

// The panel's schedule, read again when the file at its path changes.
class ScheduleFile : public ScheduleSource {
 public:
  // Throws as ReadScheduleBytesOrThrow.
  explicit ScheduleFile(std::string path);
  const Schedule& schedule() const override { return schedule_; }
  std::optional<std::string> Refresh(std::int64_t monotonic_ms) override;

  static constexpr std::int64_t kLookEveryMs = 2000;

 private:
  std::string path_;
  Schedule schedule_;
  FileStamp stamp_;  // of the file last read, or last found unreadable
  std::int64_t last_look_ms_ = 0;
  bool looked_ = false;
};

}  // namespace korvanta
