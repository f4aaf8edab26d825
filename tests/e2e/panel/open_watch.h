#pragma once
// Sees every open() of the files in one directory (inotify), so a test can
// tell that a program never opened its serial port.
#include <filesystem>
#include <string>

namespace korvanta::testing {

class OpenWatch {
 public:
  explicit OpenWatch(const std::filesystem::path& dir);
  ~OpenWatch();
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // True once `name` in the directory has been opened since the watch began
  // (or the last call that saw it); waits up to `timeout_ms` for it.
  bool Opened(const std::string& name, int timeout_ms);

 private:
  int fd_ = -1;
};

}  // namespace korvanta::testing
