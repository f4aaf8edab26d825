#pragma once
// The settings file's operations on a POSIX file system: each reaches the
// disk before it reports success.
#include "base/run_time_error.h"
#include "seams/file_system.h"

namespace korvanta {

class PosixFileSystem : public FileSystem {
 public:
  std::optional<std::string> Read(const std::string& path) override;
  bool Exists(const std::string& path) override;
  void WriteDurably(const std::string& path, std::string_view bytes) override;
  void Rename(const std::string& from, const std::string& to) override;
  void SyncDirectory(const std::string& dir) override;
  void Remove(const std::string& path) override;
};

// The error number of a system error code: disk full, path/file access
// error, or device I/O error.
ErrorNumber FileErrorNumber(int error_code);

}  // namespace korvanta
