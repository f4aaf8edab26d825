#pragma once
// One pseudo-terminal standing for the receiver's serial line, and the
// symlink through which the panel finds its slave end.
#include <string>

namespace korvanta::sim {

class PtyLine {
 public:
  explicit PtyLine(std::string link_path) : link_path_(std::move(link_path)) {}
  ~PtyLine() { Close(); }
  PtyLine(const PtyLine&) = delete;
  PtyLine& operator=(const PtyLine&) = delete;

  // Makes a raw pty at 1200 bit/s and swaps the link onto its slave in one
  // step. Throws std::runtime_error when the pty cannot be made, or the link
  // cannot be, or something other than a symlink is in its place.
  void Open();
  // Closes both ends and removes the link; the slave's /dev/pts path
  // vanishes. Safe when closed.
  void Close();

  bool is_open() const { return master_ >= 0; }
  int master() const { return master_; }  // non-blocking; -1 while closed
  const std::string& slave_name() const { return slave_name_; }
  // Readable when a program that had the slave open has closed it; -1
  // where the system cannot tell (no inotify).
  int close_watch() const { return close_watch_; }
  // Whether such a close happened since the last call; takes the notice.
  bool TakeClosed();

 private:
  std::string link_path_;
  int master_ = -1;
  int own_slave_ = -1;  // held so that bytes sent before the panel opens wait
  int close_watch_ = -1;
  std::string slave_name_;
};

// Removes the link when it is a symbolic link; anything else stays.
void RemoveLink(const std::string& link_path);

}  // namespace korvanta::sim
