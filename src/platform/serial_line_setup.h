#pragma once
// The tty calls behind TermiosSerialPort. Each returns 0 or the errno of the
// call that failed; calls a device does not support count as done.
#include "platform/serial_errors.h"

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

}  // namespace korvanta
