/*
 * Sets up a tty through termios and modem ioctls, handing errno back instead of throwing; the
 * descriptor stays the caller's and no state is kept here.
 */
#include "platform/serial_line_setup.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>

namespace korvanta {

bool Unsupported(int error) { return error == ENOTTY || error == EINVAL; }

int ConfigureRawLine(int fd) {
  termios tio{};
  if (tcgetattr(fd, &tio) != 0) return errno;
  cfmakeraw(&tio);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  // With O_NONBLOCK, VMIN 1 makes an empty line EAGAIN and leaves end of
  // file to mean a hang-up.
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  // These calls only fill in the struct; the device sees nothing until tcsetattr.
  if (cfsetispeed(&tio, B1200) != 0 || cfsetospeed(&tio, B1200) != 0) return errno;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return errno;
  return 0;
}

int SetModemLines(int fd, int bits, bool raise) {
  // Both requests touch just the bits named, so dropping RTS leaves DTR as it was.
  if (ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &bits) == 0) return 0;
  return Unsupported(errno) ? 0 : errno;
}

bool ReadLineCounts(int fd, LineCounts& counts) {
  serial_icounter_struct icount{};
  // On failure counts keeps the values it came with.
  if (ioctl(fd, TIOCGICOUNT, &icount) != 0) return false;
  counts.frame = icount.frame;
  counts.overrun = icount.overrun;
  counts.parity = icount.parity;
  counts.brk = icount.brk;
  counts.buf_overrun = icount.buf_overrun;
  return true;
}

}  // namespace korvanta
