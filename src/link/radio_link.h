#pragma once
// The serial channel to the receiver and what decides whether one is present.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "link/reply_ledger.h"
#include "seams/clock.h"
#include "seams/serial_line.h"

namespace korvanta {

// Bounds and floors for the waits on the line; tests may shrink them.
struct LinkTimings {
  std::int64_t reply_floor_ms = 25;      // least time one ReplyDelay takes
  std::int64_t quiet_ms = 20;            // a line this long without a byte has ended its answer
  std::int64_t settle_bound_ms = 250;    // longest one ReplyDelay waits for an answer to end
  std::int64_t reply_bound_ms = 1000;    // longest wait for a poll answer
  std::int64_t discard_bound_ms = 250;   // longest wait for a field to end
  // Before an identification: a line this long without a byte (six
  // character times at 1200 bit/s) holds nothing more from before, and the
  // longest the emptying goes on while bytes keep coming.
  std::int64_t drain_quiet_ms = 50;
  std::int64_t drain_bound_ms = 1000;
};

class RadioLink {
 public:
  RadioLink(SerialLine& line, Clock& clock, std::string path, LinkTimings timings = {})
      : line_(line), clock_(clock), path_(std::move(path)), timings_(timings) {}

  // OpenRadioLink: closes the channel if open, opens it again. Sends nothing.
  void Open();
  bool ChannelFailed() const { return channel_failed_; }
  const std::string& path() const { return path_; }
  // How the path's device is told apart from one made anew at the same name
  // (FileSystem::Identity); looked up right after each open.
  void set_identity_lookup(std::function<std::string(const std::string&)> lookup) {
    identity_lookup_ = std::move(lookup);
  }
  // The path's identity when the channel was last opened; empty before.
  const std::string& opened_identity() const { return opened_identity_; }

  std::size_t BytesWaiting();
  std::string ReadAllWaiting();
  // The bytes waiting, without taking them (they move into the link's own
  // buffer, which BytesWaiting and the reads count first).
  const std::string& PeekWaiting();
  // The bytes already taken from the line, without looking at it again.
  const std::string& Taken() const { return pending_; }
  // The clean-up before a query: one field of the waiting bytes is thrown
  // away. Waits for the field's end at most discard_bound_ms in all; then
  // what was taken is dropped and the rest stays queued.
  void DiscardPendingLine();
  // Throws away every byte waiting and every byte that arrives until the line
  // has been quiet for drain_quiet_ms, or drain_bound_ms have passed: what a
  // program before this one left on the line (the tail of the answers to its
  // last queries) is never read as an answer to ours. Sends nothing.
  void DrainUntilQuiet();
  // Drops the bytes at the front of the waiting ones while `junk` takes them
  // (returns how many, 0 for none); returns how many were dropped.
  std::size_t DropLeading(const std::function<std::size_t(std::string_view)>& junk);
  // Never fails for a line that is gone or stalled: the bytes are dropped,
  // the channel is closed and the receiver taken as absent.
  void SendRaw(std::string_view bytes);
  void SendLine(std::string_view bytes);  // adds one carriage return
  // The counted busy wait, then a floor that blocks in the operating system:
  // at least `reply_floor_ms`, and while an answer is still arriving, until
  // it is whole (`answered` says so) or the line goes quiet, within a bound.
  void ReplyDelay(const std::function<bool(std::string_view)>& answered = {});
  // The counted busy wait alone: the passes the delay count was calibrated
  // with.
  void CountedDelay() const;
  // Blocks (bounded) until more than `count` bytes wait; false on time-out.
  bool WaitForBytes(std::size_t count, std::int64_t timeout_ms);
  // Milliseconds until everything written has left the line: the bytes' own
  // time at 1200 bit/s since the line was last idle has passed (a pty or a
  // UART's FIFO hides it from the driver) and the device holds none. 0 when
  // the line is drained.
  std::int64_t MsUntilDrained();
  void Close();

  double RomVersion() const;

  const std::string& receiver_id() const { return receiver_id_; }
  // A new identification (or none) starts the count of replies anew.
  void set_receiver_id(std::string id) {
    receiver_id_ = std::move(id);
    ledger_.Restart();
  }
  bool ReceiverKnown() const { return !receiver_id_.empty(); }

  // The set-up on the receiver, numbered: each command that changes what the
  // receiver measures (tuning, filter, mode, AGC) starts a new one as it goes
  // onto the line, and a query sent after it is answered under it.
  void SetupSent() { ++setup_; }
  std::uint64_t setup() const { return setup_; }
  ReplyLedger& ledger() { return ledger_; }


  int delay_count() const { return delay_count_; }
  void set_delay_count(int count) { delay_count_ = count; }

  const LinkTimings& timings() const { return timings_; }
  Clock& clock() { return clock_; }

 private:
  // Marks the channel as failed and closes it when a line operation finds
  // the line gone or stalled, then rethrows.
  template <typename F>
  auto Guarded(F&& f) -> decltype(f());

  SerialLine& line_;
  Clock& clock_;
  std::string path_;
  LinkTimings timings_;
  std::string pending_;  // bytes taken from the line but not yet read
  double line_free_at_ms_ = 0;  // when the last byte written is through
  std::string receiver_id_;
  ReplyLedger ledger_;
  std::uint64_t setup_ = 0;
  bool channel_failed_ = false;
  int delay_count_ = 20;
  std::function<std::string(const std::string&)> identity_lookup_;
  std::string opened_identity_;
};

// ROM version from a receiver id: characters 5-7 read as a number, / 100.
double RomVersionOf(std::string_view receiver_id);

}  // namespace korvanta
