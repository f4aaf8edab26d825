#pragma once
// Memory names between other programs' UTF-8 and the panel's code page 437,
// the set its screen draws every byte in.
#include <string>
#include <string_view>

namespace korvanta::memory_files {

struct NameCodes {
  std::string codes;         // code page 437 bytes
  bool nearest = false;      // a letter the set lacks written as its plain letters
  bool unknown = false;      // a character with no such letters written as "?"
  bool controls = false;     // a control or direction mark written as a blank
};

// Each character as itself when code page 437 has it (á, ß, ü, é ...), else
// as its nearest ASCII letters (ő as o), else "?". Controls, line ends and
// bidirectional marks become blanks; combining marks are dropped, leaving
// their letter. A field that is not UTF-8 is read as Windows-1252, as
// spreadsheets write it.
NameCodes NameFromUtf8(std::string_view utf8);

// A name the panel keeps, as UTF-8 for another program's file; the set's
// pictures at codes 1-31 and 127 stand for no text there and become "?".
std::string NameToUtf8(std::string_view codes);

}  // namespace korvanta::memory_files
