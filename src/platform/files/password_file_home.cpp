/*
 * Looks up the real user's entry; its strings live in the local buffer, so the home is copied into
 * the result before returning.
 */
#include "platform/files/password_file_home.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace korvanta {

std::string PasswordFileHome() {
  passwd entry {};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return "";
  }
  return found->pw_dir;
}

}  // namespace korvanta
