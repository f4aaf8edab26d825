#pragma once
// The settings file's operations on a POSIX file system: each reaches the
// disk before it reports success.
#include <string>

#include "seams/file_system.h"

namespace korvanta {

class PosixFileSystem : public FileSystem {
 public:
  PathLook LookAt(const std::string& path) override;
  std::optional<std::string> ReadRegularFile(const std::string& path) override;
  bool Exists(const std::string& path) override;
  // The entry's inode and, through links, the inode and device number of
  // what it leads to.
  std::string Identity(const std::string& path) override;
  void CreateDurably(const std::string& path, std::string_view bytes) override;
  void ReplaceFile(const std::string& path, std::string_view bytes) override;
  bool HardLink(const std::string& from, const std::string& to) override;
  void Rename(const std::string& from, const std::string& to) override;
  void SyncDirectory(const std::string& dir) override;
  void MakeDirectories(const std::string& path) override;
  void Remove(const std::string& path) override;
};

}  // namespace korvanta
