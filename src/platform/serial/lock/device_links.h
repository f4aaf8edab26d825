#pragma once
// The stable names udev gives a serial device (/dev/serial/by-id/...,
// /dev/serial/by-path/...), found by what they lead to: another program may
// have been given one of them for the device the panel was given by another
// name.
#include <string>
#include <vector>

namespace korvanta {

inline constexpr const char* kSystemDeviceLinks = "/dev/serial";

// The links in `links_directory`'s by-id and by-path folders that resolve
// to `resolved`, as paths below `links_directory`; none when the folders are
// not there. At most `limit` of them.
std::vector<std::string> LinksTo(const std::string& links_directory, const std::string& resolved,
                                 std::size_t limit);

}  // namespace korvanta
