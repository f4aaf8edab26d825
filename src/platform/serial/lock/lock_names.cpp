/*
 * Turns the paths one device goes by into lock file names by string work alone, with no file
 * system access and no state kept. LockNamesFor gathers the names, and OwnLockFileName picks for a
 * path the short form or the escaped whole-path form. The /dev test compares leading characters
 * only, so it needs absolute paths.
 */
#include "platform/serial/lock/lock_names.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace korvanta {
namespace {

constexpr std::string_view kDev = "/dev/";
// Well inside the 255 bytes a file name may have.
constexpr std::size_t kLongestName = 200;

bool BelowDev(std::string_view path) { return path.substr(0, kDev.size()) == kDev; }

// "_" is left out because it stands for "/": "/tmp/a_b" gives "LCK.._tmp_a%5Fb", "/tmp/a/b" gives
// "LCK.._tmp_a_b".
bool KeptAsItIs(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

// Fixed constants give a path the same hash in every process, which std::hash does not promise.
std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

std::string LockFileName(std::string_view device) {
  if (BelowDev(device)) {
    device.remove_prefix(kDev.size());
  } else if (const auto slash = device.rfind('/'); slash != std::string_view::npos) {
    device.remove_prefix(slash + 1);
  }
  std::string name(device);
  for (char& c : name) c = c == '/' ? '_' : c;
  return "LCK.." + name;
}

std::string WholePathLockFileName(std::string_view absolute) {
  std::string name = "LCK..";
  for (const char c : absolute) {
    if (c == '/') {
      name += '_';
    } else if (KeptAsItIs(c)) {
      name += c;
    } else {
      // Without the unsigned cast, a byte above 127 could sign-extend and be cut to "%FF".
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      name += escaped;
    }
  }
  // Measured after escaping, where one byte may count as three.
  if (name.size() <= kLongestName) return name;
  char hashed[40];
  std::snprintf(hashed, sizeof hashed, "LCK..path-%016llx", static_cast<unsigned long long>(Fnv1a(absolute)));
  return hashed;
}

std::string OwnLockFileName(std::string_view absolute) {
  return BelowDev(absolute) ? LockFileName(absolute) : WholePathLockFileName(absolute);
}

std::vector<LockName> LockNamesFor(std::string_view given, std::string_view absolute_given,
                                   std::string_view resolved, const std::vector<std::string>& aliases) {
  std::vector<LockName> names;
  // On a duplicate the first entry stays, with its flag.
  auto add = [&names](std::string name, bool shared) {
    const auto same = [&name](const LockName& n) { return n.name == name; };
    if (std::none_of(names.begin(), names.end(), same)) names.push_back({std::move(name), shared});
  };
  add(LockFileName(given), !BelowDev(absolute_given));
  add(OwnLockFileName(absolute_given), false);
  add(OwnLockFileName(resolved), false);
  for (const std::string& alias : aliases) add(LockFileName(alias), !BelowDev(alias));
  return names;
}

}  // namespace korvanta
