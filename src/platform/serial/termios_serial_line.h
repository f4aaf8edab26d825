#pragma once
// The serial line on a Linux tty device (a UART, a USB adapter or a
// pseudo-terminal): raw 1200 bit/s 8N1, no flow control, DTR up, RTS down.
// The port is owned while open (lock file, flock, exclusive use) and handed
// back as it was found when closed.
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/line_signal_release.h"
#include "platform/serial/owned_line.h"
#include "platform/serial/lock/line_lock.h"
#include "platform/serial/serial_errors.h"
#include "platform/wait/poller.h"
#include "seams/serial_line.h"

namespace korvanta {

class TermiosSerialLine : public SerialLine {
 public:
  // Longest time a write waits for room in the output queue. On a working
  // line at 1200 bit/s room comes within about 2 s even when the queue is
  // full; a line that takes nothing for this long has stalled.
  static constexpr int kWriteBoundMs = 5000;

  // The line's waits are the poller's. `lock_directory` holds the UUCP lock
  // files, `links_directory` the by-id and by-path links that may lead to
  // the device (tests use their own).
  explicit TermiosSerialLine(Poller& poller, std::string lock_directory = kSystemLockDirectory,
                             int write_bound_ms = kWriteBoundMs, std::string links_directory = kSystemDeviceLinks)
      : poller_(poller), lock_(std::move(lock_directory), std::move(links_directory)),
        write_bound_ms_(write_bound_ms) {}
  ~TermiosSerialLine() override { Close(); }
  TermiosSerialLine(const TermiosSerialLine&) = delete;
  TermiosSerialLine& operator=(const TermiosSerialLine&) = delete;

  void Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override { return line_.fd >= 0; }
  // A write that finds no room within the bound throws device timeout 24;
  // the next close then throws the stuck output away instead of waiting.
  void Write(std::string_view bytes) override;
  std::size_t BytesWaiting() override;
  std::string Read(std::size_t count) override;
  bool WaitForBytes(std::size_t count, std::int64_t timeout_ms) override;
  // TIOCOUTQ: what the driver still holds (a UART's own FIFO is not counted).
  std::size_t OutputQueued() override;

  // What went wrong handing the line back at the last close ("restoring the
  // line settings: ..."); empty when nothing did. Close never throws, so its
  // checks end here.
  const std::string& close_trouble() const { return close_trouble_; }
  // The lock files held while open (the name as given, then the resolved
  // one); empty when none could be made.
  const std::vector<std::string>& lock_files() const { return lock_.lock_files(); }
  // What the last open met in the lock directory that the operator should
  // hear of; kept after the close.
  const std::vector<std::string>& lock_notices() const { return lock_.notices(); }

 private:
  [[noreturn]] void Fail(ErrorNumber number, const std::string& text) const;
  [[noreturn]] void Disconnected() const;
  void CheckLineErrors();
  // Moves what the line holds into the port's own buffer.
  void TakeIn();

  Poller& poller_;
  // The open line as a source of the poller: asked for POLLIN only while the
  // line itself waits, so bytes are taken in by the line's own calls alone.
  Poller::Source source_;
  bool readable_ = false;  // the poller found the line readable
  LineLock lock_;
  int write_bound_ms_;
  OwnedLine line_;
  std::string path_;
  HeldLineRecord held_;     // where a signal handler finds this line
  bool output_stuck_ = false;
  std::string close_trouble_;
  bool counters_supported_ = false;
  LineCounts counts_;
  std::string received_;  // taken from the line, not yet read
};

}  // namespace korvanta
