#pragma once
// The files the panel keeps. Every failure is a RunTimeError naming the file
// and the system's reason; paths are plain texts.
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole contents of a file, or nothing when it cannot be opened (or is
  // a directory).
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Creates or truncates `path`, writes all of `bytes`, flushes them to the
  // disk and closes the file. On failure the partly written file is removed.
  virtual void WriteDurably(const std::string& path, std::string_view bytes) = 0;
  // Replaces `to` by `from` in one step.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Makes the renames in `dir` durable.
  virtual void SyncDirectory(const std::string& dir) = 0;
  // Removes a file (never a directory) if it exists; never fails.
  virtual void Remove(const std::string& path) = 0;
};

}  // namespace korvanta
