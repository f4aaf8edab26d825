#pragma once
// The names of the UUCP lock files for one device. Each program forms them
// from the path it was given: minicom 2.8 (measured) writes LCK.. and the
// path below /dev with "/" as "_", or only the last part of a path outside
// /dev; picocom 3.1 as Debian builds it writes none (it flocks the device,
// as the panel does too). The panel writes minicom's name for every name the
// device goes by, so minicom sees it whichever one it was given, and for a
// path outside /dev also a name no other path can have.
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

// minicom's name: "/dev/ttyUSB0" gives "LCK..ttyUSB0", "/dev/pts/3"
// "LCK..pts_3", "/dev/serial/by-id/usb-X" "LCK..serial_by-id_usb-X"; the last
// component for a path outside /dev.
std::string LockFileName(std::string_view device);

// A name for the whole of `absolute` (a path outside /dev) that no other
// path shares: "LCK.._" and the path with each "/" as "_" and every byte but
// letters, digits, "." and "-" as %XX (a "_" too), so two paths never give one
// name; a path too long for a file name gives a hash of itself instead.
std::string WholePathLockFileName(std::string_view absolute);

// A path's own name: minicom's below /dev, the whole path's outside it.
std::string OwnLockFileName(std::string_view absolute);

struct LockName {
  std::string name;  // "LCK..ttyUSB0"
  // minicom's name for a path outside /dev: only its last part, which
  // another path of the same last part shares. A live holder there is in
  // the way only when it is on this device, or cannot be told not to be.
  bool shared_by_other_paths = false;
  friend bool operator==(const LockName&, const LockName&) = default;
};

// Every name to hold for the device opened as `given` (made absolute
// against the current directory: `absolute_given`), which resolves to
// `resolved`, and is also reached by the links `aliases` (its stable names,
// such as /dev/serial/by-id/...). In this order, each once: the name as
// given, the whole path's for a path outside /dev, the resolved device's
// (the whole path's when it lies outside /dev), the aliases'.
std::vector<LockName> LockNamesFor(std::string_view given, std::string_view absolute_given,
                                   std::string_view resolved, const std::vector<std::string>& aliases);

}  // namespace korvanta
