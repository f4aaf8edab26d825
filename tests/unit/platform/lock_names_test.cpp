// The names one device's lock is held under: minicom's for each name it goes
// by, and for a path outside /dev one of its own that no other path shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/serial/lock/lock_names.h"

namespace korvanta {
namespace {

// A path under /dev loses that prefix and has its slashes turned into underscores, so this one
// becomes serial_by-id_usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0; underscores already in it stay
// as they are.
constexpr const char* kById = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
constexpr const char* kByPath = "/dev/serial/by-path/pci-0000:00:14.0-usb-0:2:1.0-port0";

// The first four fields after the label are what LockNamesFor is given. The names it must return
// are listed in order, because the test compares them index by index.
struct NamesCase {
  const char* what;
  const char* given;
  const char* absolute_given;
  const char* resolved;
  std::vector<std::string> aliases;
  std::vector<LockName> names;
};

// In a whole-path name a slash becomes an underscore and a real underscore becomes %5F:
// /home/a_b/tty gives _home_a%5Fb_tty, while /home/a/b/tty would give _home_a_b_tty. The flag is
// true for a name made of the last part alone, as /home/ham/rx1/tty and /tmp/x/tty both come to
// LCK..tty.
const NamesCase kCases[] = {
    {"a device by its own name", "/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0", {}, {{"LCK..ttyUSB0", false}}},
    {"its stable links too, so minicom given one sees the lock", "/dev/ttyUSB0", "/dev/ttyUSB0",
     "/dev/ttyUSB0", {kById, kByPath},
     {{"LCK..ttyUSB0", false},
      {"LCK..serial_by-id_usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", false},
      {"LCK..serial_by-path_pci-0000:00:14.0-usb-0:2:1.0-port0", false}}},
    {"given the by-id link: each name once", kById, kById, "/dev/ttyUSB0", {kById},
     {{"LCK..serial_by-id_usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", false}, {"LCK..ttyUSB0", false}}},
    {"a link outside /dev: minicom's last part, shared, and the whole path", "/home/ham/rx1/tty",
     "/home/ham/rx1/tty", "/dev/ttyUSB0", {},
     {{"LCK..tty", true}, {"LCK.._home_ham_rx1_tty", false}, {"LCK..ttyUSB0", false}}},
    {"another user's link of the same last part", "/tmp/x/tty", "/tmp/x/tty", "/dev/pts/7", {},
     {{"LCK..tty", true}, {"LCK.._tmp_x_tty", false}, {"LCK..pts_7", false}}},
    {"a relative name: the whole path from the current directory", "korvanta-serial",
     "/srv/test/korvanta-serial", "/dev/pts/3", {},
     {{"LCK..korvanta-serial", true}, {"LCK.._srv_test_korvanta-serial", false}, {"LCK..pts_3", false}}},
    {"an underscore is escaped, so it never stands for a slash", "/home/a_b/tty", "/home/a_b/tty",
     "/dev/ttyS1", {}, {{"LCK..tty", true}, {"LCK.._home_a%5Fb_tty", false}, {"LCK..ttyS1", false}}},
    {"blanks, % and other bytes escaped", "/tmp/my port%/t\xc3\xa9l", "/tmp/my port%/t\xc3\xa9l", "/dev/ttyS1",
     {}, {{"LCK..t\xc3\xa9l", true}, {"LCK.._tmp_my%20port%25_t%C3%A9l", false}, {"LCK..ttyS1", false}}},
    {"a device node outside /dev by its whole path", "/srv/nodes/ttyX", "/srv/nodes/ttyX", "/srv/nodes/ttyX",
     {}, {{"LCK..ttyX", true}, {"LCK.._srv_nodes_ttyX", false}}},
};

TEST(LockNames, EachNameTheDeviceGoesByOnceInOrder) {
  for (const NamesCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::vector<LockName> names = LockNamesFor(c.given, c.absolute_given, c.resolved, c.aliases);
    // Stops the case on a wrong count, since the loop below runs to the size of the result and
    // would read past the end of the expected names if there were more.
    ASSERT_EQ(names.size(), c.names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(names[i].name, c.names[i].name) << i;
      EXPECT_EQ(names[i].shared_by_other_paths, c.names[i].shared_by_other_paths) << i;
    }
  }
}

TEST(LockNames, APathTooLongForAFileNameIsNamedByItsHash) {
  const std::string deep = "/home/ham/" + std::string(300, 'd') + "/tty";
  // The same length as the first path and different in its last letter, so a name made by cutting
  // the path short would be the same for both.
  const std::string other = "/home/ham/" + std::string(300, 'd') + "/ttx";
  const std::string name = WholePathLockFileName(deep);
  EXPECT_EQ(name.substr(0, 10), "LCK..path-");
  // The prefix LCK..path- takes 10 characters and the digits 16, which makes 26.
  EXPECT_EQ(name.size(), 26u);  // 16 hex digits
  EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 10), std::string::npos);
  EXPECT_NE(name, WholePathLockFileName(other));
  // The name has to depend on the path alone, or two openers of one device would look for
  // different lock files.
  EXPECT_EQ(name, WholePathLockFileName(deep));
}

}  // namespace
}  // namespace korvanta
