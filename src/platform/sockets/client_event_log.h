#pragma once
// One line for each connect, authentication, lease and refusal of the
// network port, stamped in UTC: appended to a file beside the signal log,
// or kept and told on standard error once the panel has handed the
// terminal back. Writing never blocks the panel.
#include <cstddef>
#include <string>
#include <vector>

namespace korvanta {

class ClientEventLog {
 public:
  // `path` empty: the lines are kept for TellKept.
  explicit ClientEventLog(std::string path);
  ~ClientEventLog();
  ClientEventLog(const ClientEventLog&) = delete;
  ClientEventLog& operator=(const ClientEventLog&) = delete;

  void Add(const std::string& line);
  // The kept lines (and how many were left out past the bound) on
  // standard error, with the file's trouble if it had any.
  void TellKept();

  // The bound on lines kept for standard error.
  static constexpr std::size_t kKeptLimit = 1000;

 private:
  std::string path_;
  int fd_ = -1;
  std::string trouble_;  // why the file stopped, told at the end
  std::vector<std::string> kept_;
  std::size_t left_out_ = 0;
};

// "2027-01-03T21:30:05Z", the time now.
std::string UtcStampNow();

}  // namespace korvanta
