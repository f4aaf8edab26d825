/*
 * Keeps a fixed array of path strings in step with the lock files on disk. A slot whose first byte
 * is zero is free: LinkAndRecord fills one and UnlinkAndForget empties it, both with signals
 * blocked in the calling thread, while the emergency cleanup walks the same slots. The table of
 * cleanups doubles as the list of live records, which is how LockFileHeldHere searches them.
 */
#include "platform/serial/lock/lock_file_record.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/signals/emergency_cleanup.h"

namespace korvanta {
namespace {

void UnlinkRecorded(void* context) { static_cast<const LockFileRecord*>(context)->UnlinkAllNow(); }

bool RecordHolds(const void* context, const void* path) {
  return static_cast<const LockFileRecord*>(context)->Holds(*static_cast<const std::string*>(path));
}

// Every signal held off for its lifetime, then the mask there was before.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace

LockFileRecord::LockFileRecord() : registered_(RegisterEmergencyCleanup(UnlinkRecorded, this)) {}

// Only leaves the table: files still recorded stay on disk unless UnlinkAndForget ran for them
// first.
LockFileRecord::~LockFileRecord() {
  if (registered_) UnregisterEmergencyCleanup(UnlinkRecorded, this);
}

int LockFileRecord::LinkAndRecord(const std::string& temporary, const std::string& path) {
  // Without a place in the table a signal could not remove the file: not
  // made at all then.
  if (!registered_ || path.size() >= PATH_MAX) {
    errno = EMFILE;
    return -1;
  }
  const SignalsHeld held;
  for (char* slot : paths_) {
    if (slot[0] != '\0') continue;
    const int linked = ::link(temporary.c_str(), path.c_str());
    // Recorded only after link() succeeds, so a file that already stood at `path` is never
    // unlinked from here.
    if (linked == 0) std::memcpy(slot, path.c_str(), path.size() + 1);
    return linked;
  }
  errno = EMFILE;
  return -1;
}

int LockFileRecord::UnlinkAndForget(const std::string& path) {
  const SignalsHeld held;
  int error = 0;
  for (char* slot : paths_) {
    if (slot[0] == '\0' || path != slot) continue;
    if (::unlink(slot) != 0 && errno != ENOENT) error = errno;
    // Forgotten even when unlink fails, which frees the slot and keeps a later signal from trying
    // this name again.
    slot[0] = '\0';
  }
  return error;
}

bool LockFileRecord::Holds(const std::string& path) const noexcept {
  for (const char* slot : paths_) {
    if (slot[0] != '\0' && path == slot) return true;
  }
  return false;
}

void LockFileRecord::UnlinkAllNow() const noexcept {
  const int saved_errno = errno;
  for (const char* slot : paths_) {
    if (slot[0] != '\0') ::unlink(slot);
  }
  errno = saved_errno;
}

bool LockFileHeldHere(const std::string& path) noexcept {
  return AnyEmergencyCleanupOf(UnlinkRecorded, RecordHolds, &path);
}

void ReleaseLockFilesForSignal() noexcept { RunEmergencyCleanupsOf(UnlinkRecorded); }

}  // namespace korvanta
