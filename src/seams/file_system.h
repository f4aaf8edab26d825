#pragma once
// The files the panel keeps. Every failure is a FileError naming the file and
// the system's reason; paths are plain texts.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/run_time_error.h"

namespace korvanta {

// A file operation that failed: the error number, a cause naming the file,
// and the reason alone in a few lower-case words ("permission denied"), short
// enough for the prompt row.
class FileError : public RunTimeError {
 public:
  FileError(ErrorNumber number, const std::string& cause, std::string reason)
      : RunTimeError(number, cause), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// What stands at a path, a link followed.
struct PathLook {
  enum class Kind {
    kNothing,      // no entry (a dangling link, or a folder on the way that is none)
    kRegularFile,
    kOther,        // a directory, a FIFO, a device, a socket
    kUnreachable,  // the look itself failed: `reason` says why
  };
  Kind kind = Kind::kNothing;
  // For kUnreachable, the system's reason; for a regular file this user may
  // not read, the reason too; else empty.
  std::string reason;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // What stands at `path`, and whether a regular file there may be read.
  virtual PathLook LookAt(const std::string& path) = 0;

  // The whole contents of a regular file (a symbolic link to one is
  // followed), or nothing when it is missing, unreadable or anything else: a
  // FIFO, a device or a socket is never opened in a way that can block.
  virtual std::optional<std::string> ReadRegularFile(const std::string& path) = 0;
  // Whether any directory entry stands at `path`, a dangling link included.
  virtual bool Exists(const std::string& path) = 0;
  // What stands at `path` now, as a text that changes when the entry is made
  // anew (a device node or a link re-created, a link turned to another
  // device); empty when nothing stands there.
  virtual std::string Identity(const std::string& path) { return Exists(path) ? "present" : ""; }
  // Creates `path` as a new file with the user's usual mode, writes all of
  // `bytes`, flushes them to the disk and closes it. Whatever already stands
  // at `path` (a link, a FIFO, a file) makes it fail untouched, so no link is
  // followed. On failure the partly written file is removed.
  virtual void CreateDurably(const std::string& path, std::string_view bytes) = 0;
  // Writes `bytes` as the whole of the file at `path` (a file a companion
  // program is told to write: a link there is followed), made with the
  // user's usual mode when missing and emptied first when there.
  virtual void ReplaceFile(const std::string& path, std::string_view bytes) = 0;
  // Gives the entry at `from` (not what a link there points to) the second
  // name `to`, which must be free. False when the file system has no hard
  // links for it; other failures throw.
  virtual bool HardLink(const std::string& from, const std::string& to) = 0;
  // Replaces `to` by `from` in one step.
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  // Makes the renames in `dir` durable.
  virtual void SyncDirectory(const std::string& dir) = 0;
  // Makes the directory `path` and every missing folder above it, each with
  // mode 0700 (for the user alone). An existing directory is fine; a link
  // standing at `path` itself is refused, never followed (a dangling one
  // would otherwise have its target made), and so is anything else there.
  virtual void MakeDirectories(const std::string& path) = 0;
  // Removes a directory entry (a link, never its target; never a directory)
  // if it exists. It reports nothing: what cannot be removed stays in the
  // way, and the step that needs the name fails there.
  virtual void Remove(const std::string& path) = 0;
};

}  // namespace korvanta
