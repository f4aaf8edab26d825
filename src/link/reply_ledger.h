#pragma once
// Which strength query each reply on the line answers. The receiver answers
// in the order it was asked, so the n-th "X" reply after a known start is the
// n-th query's; each query is sent with the set-up the receiver had taken by
// then (every setting command sent before it), and its reading carries that
// set-up's number. A reading is never taken for a newer query than the one it
// answers: bytes that do not parse as the receiver's answers leave the order
// in doubt, and until the line has been emptied no reply counts.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

struct StrengthReading {
  float value = 0;             // first byte x 128 + second
  std::uint64_t setup = 0;     // the set-up number the query went out under
  std::uint64_t query = 0;     // which query it answers, from 1
};

class ReplyLedger {
 public:
  // A strength query has gone onto the line; returns its number.
  std::uint64_t QuerySent(std::uint64_t setup);
  // Bytes from the line, in order of arrival.
  void Feed(std::string_view bytes);
  // The readings parsed since the last take, oldest first.
  std::deque<StrengthReading> TakeReadings();

  // Queries whose reply has not come.
  std::size_t Outstanding() const { return outstanding_.size(); }
  // Whether query `number` is answered (or was given up).
  bool Answered(std::uint64_t number) const;
  // Bytes that no answer has taken yet (an answer still arriving, or junk).
  std::size_t Unparsed() const { return buffer_.size(); }
  // Something came that is none of the receiver's answers: which reply
  // belongs to which query is no longer known.
  bool InDoubt() const { return in_doubt_; }
  // Gives up every query still waiting and whatever is unparsed, as when
  // the line has been emptied until quiet: from here the count starts anew.
  void Restart();
  // The answers still owed are not coming (the line was quiet too long):
  // whatever arrives later cannot be told apart, so the order is in doubt.
  void GiveUpOutstanding();

 private:
  // Takes one answer from the front of the buffer; false when the buffer
  // holds no whole answer yet.
  bool ParseOne();

  struct Query {
    std::uint64_t number;
    std::uint64_t setup;
  };
  std::deque<Query> outstanding_;
  std::deque<StrengthReading> readings_;
  std::string buffer_;
  std::uint64_t sent_ = 0;
  std::uint64_t answered_through_ = 0;
  bool in_doubt_ = false;
};

}  // namespace korvanta
