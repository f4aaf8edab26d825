#pragma once
// A file that only grows: the signal log, the logbook.
#include <string_view>

namespace korvanta {

// What the name of an append file leads to now.
enum class NameCheck {
  kSameFile,       // the file being written
  kReopenedEmpty,  // another file, or none: the name was opened afresh, empty
  kReopened,       // the same, and the file found there holds lines already
};

class AppendFile {
 public:
  virtual ~AppendFile() = default;
  // Appends all of `bytes` at the end in one write, handed to the system at
  // once, never waiting on a reader (a FIFO's). A failure throws FileError
  // (seams/file_system.h), a reader that is not taking bytes included, and
  // the file keeps no part of `bytes`.
  virtual void Append(std::string_view bytes) = 0;
  // The same, except that a reader not taking bytes now drops `bytes` whole:
  // false then.
  virtual bool TryAppend(std::string_view bytes) {
    Append(bytes);
    return true;
  }
  // Whether the name still leads to the file being written; when it does not
  // (the file was moved away, removed or replaced), the name is opened
  // afresh, made when missing. Throws FileError when it cannot be opened.
  virtual NameCheck FollowName() { return NameCheck::kSameFile; }
};

}  // namespace korvanta
