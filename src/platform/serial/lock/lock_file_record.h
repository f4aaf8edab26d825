#pragma once
// The lock files this process has made, kept where a signal handler can
// remove them: each is recorded in the same step as it is made and forgotten
// in the same step as it is removed (with every signal held off between),
// so that a signal at any moment, during a close or a save included, finds
// exactly the files that stand, and never one another program has made since.
#include <climits>
#include <cstddef>
#include <string>

namespace korvanta {

// Names for one device (as given, its whole path's, resolved, its stable
// links), with room to spare.
inline constexpr std::size_t kLockFilesPerRecord = 8;

class LockFileRecord {
 public:
  LockFileRecord();
  ~LockFileRecord();
  // Registered by its address.
  LockFileRecord(const LockFileRecord&) = delete;
  LockFileRecord& operator=(const LockFileRecord&) = delete;

  // link(temporary, path), and `path` recorded when it worked. -1 with errno
  // as link() sets it; EMFILE when the record is full or the path too long
  // (nothing is linked then).
  int LinkAndRecord(const std::string& temporary, const std::string& path);
  // unlink(path) and `path` forgotten. 0 or the errno (ENOENT counts as 0).
  int UnlinkAndForget(const std::string& path);
  bool Holds(const std::string& path) const noexcept;

  // Async-signal-safe: every recorded file removed; errno is preserved.
  void UnlinkAllNow() const noexcept;

 private:
  char paths_[kLockFilesPerRecord][PATH_MAX] = {};
  bool registered_ = false;
};

// Whether a lock file at `path` was made by this process and stands.
bool LockFileHeldHere(const std::string& path) noexcept;

// Async-signal-safe. Every record's UnlinkAllNow.
void ReleaseLockFilesForSignal() noexcept;

}  // namespace korvanta
