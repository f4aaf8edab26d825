#include "link/reply_ledger.h"

#include <utility>

namespace korvanta {
namespace {

constexpr std::size_t kReplyLength = 4;  // "X", high, low, CR

// The receiver's lines that answer no strength query: "Z" (an unknown
// command, a bare CR), its identification and its power-up banner.
bool IsOtherAnswer(std::string_view line) {
  return line == "Z" || line.starts_with("VER") || line == "DSP START";
}

}  // namespace

std::uint64_t ReplyLedger::QuerySent(std::uint64_t setup) {
  ++sent_;
  outstanding_.push_back(Query{sent_, setup});
  return sent_;
}

void ReplyLedger::Feed(std::string_view bytes) {
  buffer_.append(bytes);
  while (ParseOne()) {
  }
}

bool ReplyLedger::ParseOne() {
  if (buffer_.empty()) return false;
  if (buffer_.front() == 'X') {
    // Data bytes may be any value, CR and "X" included: a reply is cut by
    // its length from where the last answer ended.
    if (buffer_.size() < kReplyLength) return false;
    if (buffer_[kReplyLength - 1] != '\r') {
      in_doubt_ = true;
      buffer_.erase(0, 1);
      return true;
    }
    const auto high = static_cast<unsigned char>(buffer_[1]);
    const auto low = static_cast<unsigned char>(buffer_[2]);
    buffer_.erase(0, kReplyLength);
    if (outstanding_.empty()) {
      // A reply to no query of ours: the count is off.
      in_doubt_ = true;
      return true;
    }
    const Query query = outstanding_.front();
    outstanding_.pop_front();
    answered_through_ = query.number;
    if (!in_doubt_) {
      readings_.push_back(
          StrengthReading{static_cast<float>(high * 128 + low), query.setup, query.number});
    }
    return true;
  }
  const std::size_t end = buffer_.find('\r');
  if (end == std::string::npos) return false;
  if (!IsOtherAnswer(std::string_view(buffer_).substr(0, end)) && end > 0) in_doubt_ = true;
  buffer_.erase(0, end + 1);
  return true;
}

std::deque<StrengthReading> ReplyLedger::TakeReadings() { return std::exchange(readings_, {}); }

bool ReplyLedger::Answered(std::uint64_t number) const { return number <= answered_through_; }

void ReplyLedger::Restart() {
  outstanding_.clear();
  readings_.clear();
  buffer_.clear();
  answered_through_ = sent_;
  in_doubt_ = false;
}

void ReplyLedger::GiveUpOutstanding() {
  outstanding_.clear();
  answered_through_ = sent_;
  in_doubt_ = true;
}

}  // namespace korvanta
