/*
 * Maps the recorder's relative paths onto one directory, making a path's folder before opening a
 * sound or text file in it.
 */
#include "app/recording_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/posix_append_file.h"
#include "seams/file_system.h"

namespace korvanta {

std::string RecordingDirectory::Full(const std::string& path) const { return directory_ + "/" + path; }

void RecordingDirectory::MakeFolderFor(const std::string& path) const {
  // Only the part before the first slash is made: "a/b/x" makes "a" and not "a/b".
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return;
  const std::string folder = Full(path.substr(0, slash));
  // A folder that already exists is no failure, since later files share it.
  if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
    throw FileError(ErrorNumber::kPathFileAccessError, "cannot make the folder " + folder, std::strerror(errno));
  }
}

std::unique_ptr<SoundFile> RecordingDirectory::CreateSound(const std::string& path) {
  MakeFolderFor(path);
  if (format_ == SoundFormat::kFlac) return std::make_unique<FlacWriter>(Full(path), rate_, channels_);
  return std::make_unique<SndfileWriter>(Full(path), format_, rate_, channels_);
}

std::unique_ptr<AppendFile> RecordingDirectory::CreateText(const std::string& path) {
  MakeFolderFor(path);
  return std::make_unique<PosixAppendFile>(Full(path));
}

void RecordingDirectory::Remove(const std::string& path) { ::unlink(Full(path).c_str()); }

bool RecordingDirectory::Free(const std::string& path) const {
  struct stat st {};
  // lstat does not follow links, so a dangling link counts as taken, as does a path that cannot be
  // examined for another reason than absence.
  return ::lstat(Full(path).c_str(), &st) != 0 && errno == ENOENT;
}

}  // namespace korvanta
