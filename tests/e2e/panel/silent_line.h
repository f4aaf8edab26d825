#pragma once
// A serial line with no receiver on it: a raw pseudo-terminal whose slave is
// linked as "korvanta-serial" in a directory. Whatever the panel sends is read
// and dropped, so its writes never fill the line.
#include <atomic>
#include <filesystem>
#include <thread>

namespace korvanta::testing {

class SilentLine {
 public:
  explicit SilentLine(const std::filesystem::path& dir);
  ~SilentLine();
  SilentLine(const SilentLine&) = delete;
  SilentLine& operator=(const SilentLine&) = delete;

 private:
  std::filesystem::path link_;
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::thread drain_;
};

}  // namespace korvanta::testing
