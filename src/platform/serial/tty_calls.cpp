#include "platform/serial/tty_calls.h"

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace korvanta {
namespace {

// One byte's time at the speed ConfigureRawLine sets (B1200, ten bits a
// byte): 8.33 ms, rounded up. The platform sets the speed, so it keeps the
// figure beside it (state/receiver_limits.h has the receiver's side).
constexpr long kCharacterTimeNs = (10L * 1'000'000'000L + 1199) / 1200;

void WaitOneCharacterTime() {
  timespec left{0, kCharacterTimeNs};
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
  }
}

}  // namespace

bool Unsupported(int error) { return error == ENOTTY || error == EINVAL; }

bool LineGone(int error) { return error == EIO || error == ENXIO || error == ENODEV; }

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
  if (cfsetispeed(&tio, B1200) != 0 || cfsetospeed(&tio, B1200) != 0) return errno;
  if (tcsetattr(fd, TCSANOW, &tio) != 0) return errno;
  return 0;
}

int SetModemLines(int fd, int bits, bool raise) {
  if (ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &bits) == 0) return 0;
  return Unsupported(errno) ? 0 : errno;
}

bool ReadLineCounts(int fd, LineCounts& counts) {
  serial_icounter_struct icount{};
  if (ioctl(fd, TIOCGICOUNT, &icount) != 0) return false;
  counts.frame = icount.frame;
  counts.overrun = icount.overrun;
  counts.parity = icount.parity;
  counts.brk = icount.brk;
  counts.buf_overrun = icount.buf_overrun;
  return true;
}

std::string HandBackLine(int fd, const termios& saved, bool output_stuck) {
  std::string trouble;
  auto check = [&](int result, const char* what) {
    if (result == 0 || LineGone(result) || Unsupported(result) || !trouble.empty()) return;
    trouble = std::string(what) + ": " + std::strerror(result);
  };
  int result = 0;
  if (output_stuck) {
    // Flushing output is wrong anywhere else (on a pty it loses bytes the
    // other side has not read yet); here those bytes would never go out, and
    // the close would wait for them.
    check(tcflush(fd, TCOFLUSH) == 0 ? 0 : errno, "discarding the output");
  } else {
    while ((result = tcdrain(fd) == 0 ? 0 : errno) == EINTR) {
    }
    check(result, "draining the output");
    // tcdrain returns once the driver's queue is empty; the last byte may
    // still be leaving the UART, and the settings below would cut it short.
    if (result == 0) WaitOneCharacterTime();
  }
  while ((result = tcsetattr(fd, TCSANOW, &saved) == 0 ? 0 : errno) == EINTR) {
  }
  check(result, "restoring the line settings");
  check(SetModemLines(fd, TIOCM_DTR, false), "dropping DTR");
  return trouble;
}

}  // namespace korvanta
