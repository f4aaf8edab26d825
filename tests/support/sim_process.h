#pragma once
// korvanta-sim as a separate process beside the panel, stopped at the end.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace korvanta::testing {

class SimProcess {
 public:
  // Starts korvanta-sim with `--link dir/korvanta-serial --log dir/sim.log`
  // and the extra arguments; returns once the link is there.
  explicit SimProcess(const std::filesystem::path& dir, std::vector<std::string> extra = {});
  ~SimProcess();
  SimProcess(const SimProcess&) = delete;
  SimProcess& operator=(const SimProcess&) = delete;

  bool running() const { return pid_ > 0; }
  void Signal(int signal) const;
  // The log's lines, as written so far.
  std::vector<std::string> LogLines() const;
  // The hex of every byte the panel sent, in order, space-separated.
  std::string BytesIn() const;
  // How many lines "event <text>..." the log holds (text is a prefix).
  int Events(const std::string& text) const;

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
};

}  // namespace korvanta::testing
