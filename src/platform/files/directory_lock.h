#pragma once
// A settings directory held by the programs that use it: every running
// panel holds it shared, korvanta-mem exclusively while it rewrites the
// settings file. flock() on the directory itself, so no file is added to it
// and the kernel lets go of a lock whatever way its holder ends.
#include <sys/types.h>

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

  // A panel's hold. While korvanta-mem holds the directory (it takes a
  // moment) it asks again for up to `patience_ms`, then goes on without:
  // the lock is a courtesy to korvanta-mem, as the file system may have no
  // locks at all.
  void HoldShared(int patience_ms);
  // korvanta-mem's hold: false when a panel (or another korvanta-mem)
  // holds the directory. A file system without locks counts as free.
  bool TryExclusive();

  // The processes that hold locks on the directory now, each once, from
  // /proc/locks; empty when that cannot be read.
  std::vector<pid_t> Holders() const;

  int open_error() const { return open_error_; }

 private:
  int open_error_ = 0;
  int fd_ = -1;
  std::string directory_;
};

// "korvanta (process 1234)", with the name from /proc when it can be read.
std::string ProcessDescription(pid_t pid);

}  // namespace korvanta
