/*
 * Compares the device number of every descriptor listed in /proc/self/fd with that of the given
 * tty; -1 means fstat or opendir failed.
 */
#include "raw_pty.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>

namespace korvanta {

int DescriptorsOnSameTty(int fd) {
  struct stat tty {};
  if (fstat(fd, &tty) != 0) return -1;
  int count = 0;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  while (const dirent* entry = readdir(dir)) {
    const int other = std::atoi(entry->d_name);
    struct stat s {};
    // atoi makes 0 of "." and "..", which would count standard input again.
    if (entry->d_name[0] == '.' || fstat(other, &s) != 0) continue;
    count += S_ISCHR(s.st_mode) && s.st_rdev == tty.st_rdev;
  }
  closedir(dir);
  return count;
}

}  // namespace korvanta
