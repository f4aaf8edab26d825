#pragma once
// The file-system seam in memory, with faults to order: a full disk, renames
// refused, no hard links, and a stop after the n-th operation from which on
// every operation fails, as if the program had been killed there.
#include <map>
#include <optional>
#include <string>

#include "seams/file_system.h"

namespace korvanta::testing {

class FaultyFileSystem : public FileSystem {
 public:
  enum class Kind { kRegular, kLink, kFifo, kDirectory };
  struct Entry {
    Kind kind = Kind::kRegular;
    std::string bytes;   // a regular file's contents, a link's target
    bool readable = true;
  };

  // Faults.
  void FailWritesWithDiskFull(bool on = true) { disk_full_ = on; }            // error 61
  void FailRenamesWithAccessDenied(bool on = true) { renames_denied_ = on; }  // error 75
  void WithoutHardLinks() { no_hard_links_ = true; }
  // Operations after the first `operations` fail with a device I/O error
  // (57); a negative count clears the stop.
  void StopAfter(int operations) { stop_after_ = operations; }

  // Operations so far (every call of the seam counts one).
  int operations() const { return operations_; }

  // The directory as the test sets it up and reads it back.
  void PutFile(const std::string& path, std::string bytes, bool readable = true);
  void PutLink(const std::string& path, std::string target);
  void PutFifo(const std::string& path);
  const std::map<std::string, Entry>& entries() const { return entries_; }
  // A regular file's contents, following links; nothing for anything else.
  std::optional<std::string> Contents(const std::string& path) const;

  PathLook LookAt(const std::string& path) override;
  std::optional<std::string> ReadRegularFile(const std::string& path) override;
  bool Exists(const std::string& path) override;
  void CreateDurably(const std::string& path, std::string_view bytes) override;
  // Follows a link at `path` to its target's name, as a write would.
  void ReplaceFile(const std::string& path, std::string_view bytes) override;
  bool HardLink(const std::string& from, const std::string& to) override;
  void Rename(const std::string& from, const std::string& to) override;
  void SyncDirectory(const std::string& dir) override;
  // Records a directory entry at `path` only; the folders above it are not
  // entries of this flat directory.
  void MakeDirectories(const std::string& path) override;
  void Remove(const std::string& path) override;

 private:
  // Counts the operation; throws once the stop has been reached.
  void Step(const std::string& what, const std::string& path);
  const Entry* Resolve(const std::string& path) const;

  std::map<std::string, Entry> entries_;
  int operations_ = 0;
  int stop_after_ = -1;
  bool disk_full_ = false;
  bool renames_denied_ = false;
  bool no_hard_links_ = false;
};

}  // namespace korvanta::testing
