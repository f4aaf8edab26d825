#pragma once
// Turns the bytes a terminal sends for its keys into PC key texts: one
// character for an ordinary key, or a zero character and the scan code for a
// special key. Pure: fed bytes with the time they arrived, so the lone-Esc
// threshold and sequences split over several reads can be tested directly.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvanta {

struct DecodedInput {
  std::string key;       // the key text; empty when refused
  bool refused = false;  // a typed character code page 437 lacks: beep
};

class KeyDecoder {
 public:
  // An Esc not followed by the rest of a sequence within this time is the Esc
  // key itself. Terminals send a sequence in one burst, far inside it.
  static constexpr std::int64_t kLoneEscapeMs = 25;

  // Bytes that arrived at `now_ms`. Finished keys are appended to `out`; an
  // unfinished sequence is kept for the next call.
  void Feed(std::string_view bytes, std::int64_t now_ms, std::vector<DecodedInput>& out);
  // Ends an unfinished sequence whose last byte came `kLoneEscapeMs` or more
  // before `now_ms`: a lone Esc becomes the Esc key, a cut-off character is
  // refused, any other fragment is dropped.
  void Expire(std::int64_t now_ms, std::vector<DecodedInput>& out);
  // Milliseconds until Expire would act; -1 when nothing is unfinished.
  std::int64_t MsUntilExpiry(std::int64_t now_ms) const;

 private:
  // Decodes what it can from the front of pending_; false when the front is
  // an unfinished sequence.
  bool DecodeFront(std::vector<DecodedInput>& out);
  std::size_t DecodeEscape(std::vector<DecodedInput>& out);  // 0: unfinished
  std::size_t DecodeUtf8(std::vector<DecodedInput>& out);    // 0: unfinished

  std::string pending_;
  std::int64_t last_byte_ms_ = 0;
};

}  // namespace korvanta
