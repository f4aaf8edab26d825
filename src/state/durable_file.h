#pragma once
// File operations that reach the disk before they report success. Every
// failure is a RunTimeError naming the file and the system's reason.
#include <filesystem>
#include <string>
#include <string_view>

namespace korvanta {

// Creates or truncates `path`, writes all of `bytes`, flushes them to the disk
// and closes the file. On failure the partly written file is removed.
void WriteFileDurably(const std::filesystem::path& path, std::string_view bytes);
// The whole contents of an existing file.
std::string ReadWholeFile(const std::filesystem::path& path);
// Replaces `to` by `from` in one step.
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Makes the renames in `dir` durable.
void SyncDirectory(const std::filesystem::path& dir);
// Removes a file (never a directory) if it exists; never fails.
void RemoveQuietly(const std::filesystem::path& path);

// The error number of a system error code: disk full, path/file access
// error, or device I/O error.
int FileErrorNumber(int error_code);

}  // namespace korvanta
