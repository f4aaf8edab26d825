#pragma once
// UTF-8 as every reader of outside bytes takes it: well-formed, shortest
// sequences only, no surrogates, nothing past U+10FFFF.
#include <cstddef>
#include <string>
#include <string_view>

namespace korvanta {

struct Utf8Sequence {
  enum class Kind {
    kCharacter,   // `character`, in `length` bytes
    kInvalid,     // not UTF-8: skipping `length` bytes goes past the fault
    kUnfinished,  // the `length` bytes there are begin a character
  };
  Kind kind;
  char32_t character;
  std::size_t length;
};

// The sequence at the front of `text`, which is not empty. A byte that cannot
// begin a character is invalid alone; a sequence cut short by a byte that
// begins something new is invalid up to that byte; an overlong form, a
// surrogate or a code past U+10FFFF is invalid whole.
Utf8Sequence Utf8At(std::string_view text);

void AppendUtf8(std::string& out, char32_t c);

}  // namespace korvanta
