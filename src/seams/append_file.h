#pragma once
// A file that only grows: the signal log.
#include <string_view>

namespace korvanta {

class AppendFile {
 public:
  virtual ~AppendFile() = default;
  // Appends all of `bytes` at the end in one write, handed to the system at
  // once. A failure throws FileError (seams/file_system.h), and the file
  // keeps no part of `bytes`.
  virtual void Append(std::string_view bytes) = 0;
};

}  // namespace korvanta
