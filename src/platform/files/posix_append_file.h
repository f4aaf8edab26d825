#pragma once
// A log file opened for appending with the system's own calls: a link
// planted at its name is refused, not followed; a FIFO or a device at its
// name is written without ever waiting.
#include <string>
#include <string_view>

#include "seams/append_file.h"

namespace korvanta {

class PosixAppendFile : public AppendFile {
 public:
  // Opens `path` for appending, making it (mode 0644 less the umask) when it
  // is missing. A symbolic link at `path`, a directory, a socket, or a FIFO
  // that no one reads make it throw FileError, as any other failure does.
  explicit PosixAppendFile(const std::string& path);
  ~PosixAppendFile() override;
  PosixAppendFile(const PosixAppendFile&) = delete;
  PosixAppendFile& operator=(const PosixAppendFile&) = delete;

  void Append(std::string_view bytes) override;
  bool TryAppend(std::string_view bytes) override;
  // Compares the name's device and inode with the open file's.
  NameCheck FollowName() override;
  // The file held nothing when it was (last) opened (so it wants its header).
  bool was_empty() const { return was_empty_; }

 private:
  void Open();
  // Writes what the file takes now; false when a reader took none of it.
  // Throws FileError.
  bool Write(std::string_view bytes);

  std::string path_;
  int fd_ = -1;
  bool was_empty_ = false;
  bool regular_ = false;
  // The end of a line a pipe took only the start of: written before anything
  // else, so that the reader gets whole lines.
  std::string unfinished_;
};

}  // namespace korvanta
