#include "input/key_decoder.h"

#include <array>

#include "base/pc_keys.h"
#include "base/utf8.h"
#include "input/cp437.h"

namespace korvanta {
namespace {

constexpr char kEsc = keys::kEsc;

// What follows ESC for each special key, and its PC key. A key text of two
// characters is a zero and the scan code. Sequences with modifiers (Ctrl+Up
// and the like) are not listed: they are dropped.
struct Sequence {
  std::string_view tail;
  std::string_view key;
};

using namespace std::string_view_literals;

constexpr std::array kSequences = {
    // Cursor keys, normal and application mode.
    Sequence{"[A", keys::kUp}, Sequence{"[B", keys::kDown}, Sequence{"[C", keys::kRight},
    Sequence{"[D", keys::kLeft}, Sequence{"OA", keys::kUp}, Sequence{"OB", keys::kDown},
    Sequence{"OC", keys::kRight}, Sequence{"OD", keys::kLeft},
    // Home and End in their several forms.
    Sequence{"[H", keys::kHome}, Sequence{"[F", keys::kEnd}, Sequence{"OH", keys::kHome},
    Sequence{"OF", keys::kEnd}, Sequence{"[1~", keys::kHome}, Sequence{"[4~", keys::kEnd},
    Sequence{"[7~", keys::kHome}, Sequence{"[8~", keys::kEnd},
    // Ins, Del, PgUp, PgDn.
    Sequence{"[2~", keys::kIns}, Sequence{"[3~", keys::kDel}, Sequence{"[5~", keys::kPgUp},
    Sequence{"[6~", keys::kPgDn},
    // F1-F10 with the PC's scan codes 59-68 (xterm, vt100 and linux forms).
    Sequence{"OP", keys::kSpecial<59>}, Sequence{"OQ", keys::kSpecial<60>}, Sequence{"OR", keys::kSpecial<61>},
    Sequence{"OS", keys::kSpecial<62>}, Sequence{"[11~", keys::kSpecial<59>}, Sequence{"[12~", keys::kSpecial<60>},
    Sequence{"[13~", keys::kSpecial<61>}, Sequence{"[14~", keys::kSpecial<62>}, Sequence{"[15~", keys::kSpecial<63>},
    Sequence{"[17~", keys::kSpecial<64>}, Sequence{"[18~", keys::kSpecial<65>}, Sequence{"[19~", keys::kSpecial<66>},
    Sequence{"[20~", keys::kSpecial<67>}, Sequence{"[21~", keys::kSpecial<68>}, Sequence{"[[A", keys::kSpecial<59>},
    Sequence{"[[B", keys::kSpecial<60>}, Sequence{"[[C", keys::kSpecial<61>}, Sequence{"[[D", keys::kSpecial<62>},
    Sequence{"[[E", keys::kSpecial<63>},
    // Shift+Tab is the PC's 0, 15.
    Sequence{"[Z", keys::kShiftTab},
    // The numeric keypad in application mode types what its keys show.
    Sequence{"OM", "\r"sv}, Sequence{"Op", "0"sv}, Sequence{"Oq", "1"sv}, Sequence{"Or", "2"sv},
    Sequence{"Os", "3"sv}, Sequence{"Ot", "4"sv}, Sequence{"Ou", "5"sv}, Sequence{"Ov", "6"sv},
    Sequence{"Ow", "7"sv}, Sequence{"Ox", "8"sv}, Sequence{"Oy", "9"sv}, Sequence{"On", "."sv},
    Sequence{"Ok", "+"sv}, Sequence{"Om", "-"sv}, Sequence{"Oj", "*"sv}, Sequence{"Oo", "/"sv},
    Sequence{"OX", "="sv},
};

void Deliver(std::string_view key, std::vector<DecodedInput>& out) {
  out.push_back(DecodedInput{std::string(key), false});
}

void Refuse(std::vector<DecodedInput>& out) { out.push_back(DecodedInput{{}, true}); }

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::int64_t now_ms,
                      std::vector<DecodedInput>& out) {
  Expire(now_ms, out);
  if (bytes.empty()) return;
  pending_.append(bytes);
  last_byte_ms_ = now_ms;
  while (!pending_.empty() && DecodeFront(out)) {
  }
}

void KeyDecoder::Expire(std::int64_t now_ms, std::vector<DecodedInput>& out) {
  if (pending_.empty() || now_ms - last_byte_ms_ < kLoneEscapeMs) return;
  // Only an unfinished sequence can be left over: a lone Esc, the start of an
  // escape sequence (Alt plus a key: dropped), or a cut-off character.
  if (pending_ == "\x1b") {
    Deliver("\x1b", out);
  } else if (pending_[0] != kEsc) {
    Refuse(out);
  }
  pending_.clear();
}

std::int64_t KeyDecoder::MsUntilExpiry(std::int64_t now_ms) const {
  if (pending_.empty()) return -1;
  const std::int64_t left = last_byte_ms_ + kLoneEscapeMs - now_ms;
  return left > 0 ? left : 0;
}

bool KeyDecoder::DecodeFront(std::vector<DecodedInput>& out) {
  const auto b = static_cast<unsigned char>(pending_[0]);
  std::size_t used = 1;
  if (b == kEsc) {
    used = DecodeEscape(out);
  } else if (b >= 0x80) {
    used = DecodeUtf8(out);
  } else if (b == 0x7f || b == 0x08) {
    Deliver(std::string_view(&keys::kBackspace, 1), out);  // Backspace, in either of its forms
  } else if (b != 0) {
    Deliver(pending_.substr(0, 1), out);  // Enter 13, Tab 9, Ctrl+C 3, ...
  }
  if (used == 0) return false;
  pending_.erase(0, used);
  return true;
}

std::size_t KeyDecoder::DecodeEscape(std::vector<DecodedInput>& out) {
  if (pending_.size() < 2) return 0;
  const auto second = static_cast<unsigned char>(pending_[1]);
  std::size_t length = 0;
  if (second == '[') {
    // CSI: parameters and intermediates, then one final byte. The linux
    // console's F1-F5 add a second "[" and one letter.
    std::size_t i = 2;
    if (pending_.size() > 2 && pending_[2] == '[') {
      if (pending_.size() < 4) return 0;
      length = 4;
    } else {
      while (i < pending_.size()) {
        const auto c = static_cast<unsigned char>(pending_[i]);
        if (c >= 0x40 && c <= 0x7e) break;
        if (c < 0x20 || c > 0x3f) return i;  // broken: drop it, keep what follows
        ++i;
      }
      if (i == pending_.size()) return 0;
      length = i + 1;
    }
  } else if (second == 'O') {
    // SS3: one final byte, after the modifier digits some terminals put
    // first (ESC O 5 A for Ctrl+Up); those must not leave a letter behind.
    std::size_t i = 2;
    while (i < pending_.size() && pending_[i] >= 0x30 && pending_[i] <= 0x3f) ++i;
    if (i == pending_.size()) return 0;
    const auto c = static_cast<unsigned char>(pending_[i]);
    if (c < 0x40 || c > 0x7e) return i;  // broken: drop it, keep what follows
    length = i + 1;
  } else if (second < 0x20 || second >= 0x7f) {
    Deliver("\x1b", out);  // Esc, then a key of its own
    return 1;
  } else {
    return 2;  // Alt plus a character: not a key the panel tells apart
  }
  const std::string_view tail = std::string_view(pending_).substr(1, length - 1);
  for (const Sequence& s : kSequences) {
    if (s.tail == tail) {
      Deliver(s.key, out);
      break;
    }
  }
  return length;
}

std::size_t KeyDecoder::DecodeUtf8(std::vector<DecodedInput>& out) {
  const Utf8Sequence s = Utf8At(pending_);
  if (s.kind == Utf8Sequence::Kind::kUnfinished) return 0;
  // A stray continuation byte, an invalid lead, a character cut short by the
  // next key's first byte: refused, and what follows is decoded afresh.
  const auto cp437 = s.kind == Utf8Sequence::Kind::kCharacter ? UnicodeToCp437(s.character) : std::nullopt;
  if (!cp437 || *cp437 < 0x80) {
    Refuse(out);
  } else {
    Deliver(std::string(1, static_cast<char>(*cp437)), out);
  }
  return s.length;
}

}  // namespace korvanta
