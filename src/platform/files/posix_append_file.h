#pragma once
// A log file opened for appending with the system's own calls: a link
// planted at its name is refused, not followed.
#include <string>
#include <string_view>

#include "seams/append_file.h"

namespace korvanta {

class PosixAppendFile : public AppendFile {
 public:
  // Opens `path` for appending, making it (mode 0644 less the umask) when it
  // is missing. A symbolic link at `path`, a directory, or a FIFO that no one
  // reads make it throw FileError, as any other failure does.
  explicit PosixAppendFile(const std::string& path);
  ~PosixAppendFile() override;
  PosixAppendFile(const PosixAppendFile&) = delete;
  PosixAppendFile& operator=(const PosixAppendFile&) = delete;

  void Append(std::string_view bytes) override;
  // The file held nothing when it was opened (so it wants its header).
  bool was_empty() const { return was_empty_; }

 private:
  std::string path_;
  int fd_ = -1;
  bool was_empty_ = false;
  bool regular_ = false;
};

}  // namespace korvanta
