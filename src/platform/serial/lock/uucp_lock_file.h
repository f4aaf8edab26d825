#pragma once
// The UUCP lock file that serial programs on Linux (minicom, picocom, cu,
// other panels) agree on: LCK..NAME in the lock directory, holding the PID
// of the owner as ten characters, right-aligned, and a newline.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/lock/lock_file_record.h"
#include "platform/serial/lock/lock_names.h"

namespace korvanta {

// "      1234\n" for pid 1234.
std::string LockFileText(pid_t pid);
// The PID a lock file holds (leading blanks, digits, a newline may follow);
// 0 when the text holds none.
pid_t LockHolder(std::string_view text);

// What sits at a lock file's name, looked at without following a link and
// without opening anything but a regular file (never blocking on a FIFO).
enum class LockState {
  kFree,      // nothing there
  kStale,     // a regular file whose writer is gone, or that names no process
  kOurs,      // names this process, and no port of this process holds it
  kLive,      // names a live process (this one, for a port it holds)
  kNotALock,  // a link, directory, FIFO, socket or device node
};
struct LockLook {
  LockState state = LockState::kFree;
  pid_t pid = 0;     // kLive: the holder
  std::string what;  // kNotALock: "a FIFO", "a directory", ...
};
// `held_here`: whether a port of this process holds the lock file at a path.
using HeldHere = std::function<bool(const std::string& path)>;
LockLook LookAtLock(const std::string& path, const HeldHere& held_here);

// Why a lock could not be taken; nothing is taken then.
struct LockRefusal {
  pid_t holder = 0;        // a live holder's PID
  std::string not_a_lock;  // "PATH is a FIFO"
  bool refused() const { return holder > 0 || !not_a_lock.empty(); }
};

class UucpLockFile {
 public:
  // `links_directory` holds the by-id and by-path folders of the device's
  // stable names (empty: none are looked for).
  explicit UucpLockFile(std::string directory, HeldHere held_here = {}, std::string links_directory = {})
      : directory_(std::move(directory)), held_here_(std::move(held_here)),
        links_directory_(std::move(links_directory)) {}
  ~UucpLockFile() { Release(); }
  UucpLockFile(const UucpLockFile&) = delete;
  UucpLockFile& operator=(const UucpLockFile&) = delete;

  // Takes the lock for `device` under every name of LockNamesFor: as the
  // operator named it (what minicom given that name checks), its whole
  // path's for a path outside /dev, with its links resolved (what a program
  // given /dev/ttyUSB0 checks), and each stable link that leads to it. A
  // stale lock, or a leftover naming this process, is replaced. A live lock
  // at a name other paths share (the last part of a path outside /dev) held
  // for another device is left to its holder and told as a notice. When the
  // directory is missing or not writable, or the device cannot be resolved,
  // nothing is taken and nothing refused: the lock file is a courtesy to
  // other programs, the descriptor locks still hold.
  LockRefusal Take(const std::string& device);
  // Removes the files this object made; returns 0 or the first unlink errno.
  int Release();
  // The full paths of the lock files held, as given first; empty when none.
  const std::vector<std::string>& held() const { return held_; }
  // Things met on the way that the operator should hear of ("... is a
  // directory ..."), from the last Take.
  const std::vector<std::string>& notices() const { return notices_; }

 private:
  LockRefusal TakeName(const std::string& path, bool shared, const std::string& resolved,
                       const std::string& device_lock);
  bool Create(const std::string& path);
  void Notice(const std::string& text);
  std::string directory_;
  HeldHere held_here_;
  std::string links_directory_;
  LockFileRecord record_;
  std::vector<std::string> held_;
  std::vector<std::string> notices_;
};

}  // namespace korvanta
