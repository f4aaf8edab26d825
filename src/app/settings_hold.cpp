/*
 * Takes a shared lock on the settings directory for a starting panel, making the directory first
 * if asked. A wait is announced on standard error, and a directory still busy after the given
 * patience stops the start with an exception. Where locking is impossible, the panel gets a
 * warning and goes on.
 */
#include "app/settings_hold.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace korvanta {
namespace {

std::string HoldersText(const std::vector<pid_t>& holders) {
  std::string text;
  for (const pid_t pid : holders) text += (text.empty() ? "" : ", ") + ProcessDescription(pid);
  // With no holder to name, the phrase still fits the sentences it is put into.
  return text.empty() ? std::string("another program") : text;
}

// Rounds up, so a short wait is not told as 0 s: 1500 ms gives "2 s" and 1 ms gives "1 s".
std::string Seconds(int ms) { return std::to_string((ms + 999) / 1000) + " s"; }

}  // namespace

std::unique_ptr<DirectoryLock> HoldSettingsDirectory(FileSystem& files, const std::string& dir, bool make_dir,
                                                     int patience_ms) {
  if (make_dir) {
    // What stands in the way (a link at the folder's name, no permission)
    // is the save's to tell, as it always was: the panel runs, held through
    // what can be opened.
    try {
      files.MakeDirectories(dir);
    } catch (const FileError&) {
    }
  }
  // Made after the directory, which has to exist before it can be opened for locking.
  auto hold = std::make_unique<DirectoryLock>(dir);
  const DirectoryLock::Hold held = hold->HoldShared(patience_ms, [&](const std::vector<pid_t>& holders) {
    std::fprintf(stderr, "korvanta: %s is being written by %s: waiting up to %s for it to end\n", dir.c_str(),
                 HoldersText(holders).c_str(), Seconds(patience_ms).c_str());
    std::fflush(stderr);
  });
  switch (held) {
    case DirectoryLock::Hold::kHeld:
      break;
    case DirectoryLock::Hold::kBusy:
      throw std::runtime_error(dir + " is still in use by " + HoldersText(hold->Holders()) + " after " +
                               Seconds(patience_ms) +
                               ": the panel did not start and read nothing; start it again when that has ended");
    case DirectoryLock::Hold::kNoLocks:
      std::fprintf(stderr, "korvanta: %s cannot be locked (%s): korvanta-mem will not see that this panel runs\n",
                   dir.c_str(), std::strerror(hold->lock_error()));
      break;
    case DirectoryLock::Hold::kNotOpen:
      std::fprintf(stderr, "korvanta: %s cannot be opened to lock it (%s): korvanta-mem will not see that this "
                   "panel runs\n", dir.c_str(), std::strerror(hold->open_error()));
      break;
  }
  // Returned in the two warned cases as well, so a non-null pointer does not prove that the lock
  // is held.
  return hold;
}

}  // namespace korvanta
