#pragma once
// A fresh directory under the system's temporary directory, removed at the end.
#include <filesystem>
#include <string>

namespace korvanta::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Whole file contents ("" when missing) and writing a file, for fixtures.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  // A FIFO (named pipe) with mode 0600.
  void MakeFifo(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace korvanta::testing
