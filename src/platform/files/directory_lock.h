#pragma once
// A settings directory held by the programs that use it: every running
// panel holds it shared from its start (before it reads the settings file),
// korvanta-mem exclusively while it reads and rewrites the settings file. flock() on the directory itself, so no file is added to it
// and the kernel lets go of a lock whatever way its holder ends.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace korvanta {

class DirectoryLock {
 public:
  // Opens the directory (read only: no write is needed for a lock). One
  // that cannot be opened holds nothing; `open_error` says why.
  explicit DirectoryLock(const std::string& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  enum class Hold {
    kHeld,      // the panel holds it: korvanta-mem sees the panel
    kBusy,      // korvanta-mem still held it when the patience ran out
    kNoLocks,   // the file system takes no locks (lock_error says why)
    kNotOpen,   // the directory could not be opened (open_error says why)
  };
  // A panel's hold. While korvanta-mem holds the directory (an import takes
  // a moment) it waits up to `patience_ms` for the holders to end, blocked
  // in the kernel on their process descriptors; `waiting` is told the
  // holders once, when the wait begins.
  Hold HoldShared(int patience_ms, const std::function<void(const std::vector<pid_t>&)>& waiting = {});
  // korvanta-mem's hold: false when a panel (or another korvanta-mem)
  // holds the directory. A file system without locks counts as free.
  bool TryExclusive();

  // The processes that hold locks on the directory now, each once, from
  // /proc/locks; empty when that cannot be read.
  std::vector<pid_t> Holders() const;

  int open_error() const { return open_error_; }
  int lock_error() const { return lock_error_; }

 private:
  int open_error_ = 0;
  int lock_error_ = 0;
  int fd_ = -1;
  std::string directory_;
};

// "korvanta (process 1234)", with the name from /proc when it can be read.
std::string ProcessDescription(pid_t pid);

}  // namespace korvanta
