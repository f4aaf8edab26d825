/*
 * Finds a device's other names by resolving each entry of two folders and comparing the result
 * with `resolved`, which must therefore be a fully resolved path itself.
 */
#include "platform/serial/lock/device_links.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>

#include <algorithm>

namespace korvanta {

std::vector<std::string> LinksTo(const std::string& links_directory, const std::string& resolved,
                                 std::size_t limit) {
  std::vector<std::string> links;
  if (links_directory.empty()) return links;
  for (const char* folder : {"/by-id", "/by-path"}) {
    const std::string dir = links_directory + folder;
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) continue;
    std::vector<std::string> here;
    while (const dirent* entry = ::readdir(listing)) {
      if (entry->d_name[0] == '.') continue;
      const std::string link = dir + "/" + entry->d_name;
      char target[PATH_MAX];
      if (::realpath(link.c_str(), target) != nullptr && resolved == target) here.push_back(link);
    }
    ::closedir(listing);
    // The same order whatever order the directory lists them in.
    std::sort(here.begin(), here.end());
    // The limit applies after sorting, and by-id goes first: with a limit of 3, two by-id and four
    // by-path links give both by-id names and the first by-path one.
    for (std::string& link : here) {
      if (links.size() < limit) links.push_back(std::move(link));
    }
  }
  return links;
}

}  // namespace korvanta
