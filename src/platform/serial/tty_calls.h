#pragma once
// The tty calls behind TermiosSerialLine. Each returns 0 or the errno of the
// call that failed; calls a device does not support count as done.
#include <termios.h>

#include <string>

#include "platform/serial/serial_errors.h"

namespace korvanta {

// Raw 1200 bit/s, 8 data bits, no parity, 1 stop bit, receiver on, modem
// lines ignored, no hardware or software flow control, reads never wait.
int ConfigureRawLine(int fd);
// Raises or drops DTR and RTS (TIOCM_DTR, TIOCM_RTS bits).
int SetModemLines(int fd, int bits, bool raise);
// Reads the line-error counters; false when the device keeps none (or the
// call failed: then errors are simply not reported).
bool ReadLineCounts(int fd, LineCounts& counts);
// ENOTTY and EINVAL: the device has no such control (a pseudo-terminal).
bool Unsupported(int error);
// EIO, ENXIO, ENODEV: the device has gone (an unplugged adapter, a hung-up
// pseudo-terminal); nothing on it can be done any more.
bool LineGone(int error);

// The line as it was found, before the descriptor is closed: queued output
// drained (or, when `output_stuck`, thrown away: it cannot go out), one
// character time for the last byte to leave the UART, `saved` put back, DTR
// dropped. Every call is checked; the first failure is returned as "what:
// reason", empty when there was none. A device that has gone is no failure.
std::string HandBackLine(int fd, const termios& saved, bool output_stuck);

}  // namespace korvanta
