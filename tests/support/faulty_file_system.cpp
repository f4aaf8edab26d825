/*
 * Holds a whole file system in a map from path to entry and makes its operations fail on demand.
 * Each file operation first goes through Step, which counts it and throws once the allowed number
 * is used up, before the map changes. The disk-full and rename-denied flags are likewise tested
 * before any change, so a failed call leaves the old state. The Put methods and Contents bypass
 * Step, so a test can set up and inspect without moving the count.
 */
#include "faulty_file_system.h"

#include "base/run_time_error.h"

namespace korvanta::testing {
namespace {

[[noreturn]] void Fail(ErrorNumber number, const std::string& what, const std::string& path,
                       const char* reason) {
  throw FileError(number, what + " " + path + ": " + reason, reason);
}

// Links are followed this often before a path counts as unresolvable.
constexpr int kLinkLimit = 8;

}  // namespace

void FaultyFileSystem::PutFile(const std::string& path, std::string bytes, bool readable) {
  entries_[path] = Entry{Kind::kRegular, std::move(bytes), readable};
}

// The entry's bytes hold the target, which is looked up as a complete key: it is not taken
// relative to the link's directory.
void FaultyFileSystem::PutLink(const std::string& path, std::string target) {
  entries_[path] = Entry{Kind::kLink, std::move(target), true};
}

void FaultyFileSystem::PutFifo(const std::string& path) {
  entries_[path] = Entry{Kind::kFifo, "", true};
}

// Null stands for a missing path, a dangling link and a loop alike. Eight lookups are made, so
// seven links and then a file resolve, but eight links do not. The pointer is into the map and
// ends with its entry.
const FaultyFileSystem::Entry* FaultyFileSystem::Resolve(const std::string& path) const {
  std::string name = path;
  for (int i = 0; i < kLinkLimit; ++i) {
    const auto found = entries_.find(name);
    if (found == entries_.end()) return nullptr;
    if (found->second.kind != Kind::kLink) return &found->second;
    name = found->second.bytes;
  }
  return nullptr;
}

// Ignores the readable flag, unlike ReadRegularFile, so a test can see what an unreadable file
// holds.
std::optional<std::string> FaultyFileSystem::Contents(const std::string& path) const {
  const Entry* entry = Resolve(path);
  if (entry == nullptr || entry->kind != Kind::kRegular) return std::nullopt;
  return entry->bytes;
}

void FaultyFileSystem::Step(const std::string& what, const std::string& path) {
  ++operations_;
  // With a limit of 3, operations 1 to 3 run and the fourth and all later ones throw, so cleanup
  // after the stop changes nothing either. A negative limit never stops.
  if (stop_after_ >= 0 && operations_ > stop_after_) {
    Fail(ErrorNumber::kDeviceIoError, "stopped before " + what, path, "stopped");
  }
}

std::optional<std::string> FaultyFileSystem::ReadRegularFile(const std::string& path) {
  Step("read", path);
  const Entry* entry = Resolve(path);
  if (entry == nullptr || entry->kind != Kind::kRegular || !entry->readable) return std::nullopt;
  return entry->bytes;
}

bool FaultyFileSystem::Exists(const std::string& path) {
  Step("exists", path);
  // Asks about the name itself without following it, so a dangling link exists here while LookAt
  // finds nothing.
  return entries_.count(path) != 0;
}

PathLook FaultyFileSystem::LookAt(const std::string& path) {
  Step("look at", path);
  const Entry* entry = Resolve(path);
  if (entry == nullptr) return {};
  if (entry->kind != Kind::kRegular) return {PathLook::Kind::kOther, ""};
  // An unreadable file still counts as regular, but carries the reason it cannot be read.
  return {PathLook::Kind::kRegularFile, entry->readable ? "" : "Permission denied"};
}

void FaultyFileSystem::ReplaceFile(const std::string& path, std::string_view bytes) {
  Step("write", path);
  std::string name = path;
  // The write goes to the link's target and the link stays. A dangling link gets its target
  // created; a loop leaves `name` on a link, which is refused below.
  for (int i = 0; i < kLinkLimit; ++i) {
    const auto found = entries_.find(name);
    if (found == entries_.end() || found->second.kind != Kind::kLink) break;
    name = found->second.bytes;
  }
  const auto found = entries_.find(name);
  if (found != entries_.end() && found->second.kind != Kind::kRegular) {
    Fail(ErrorNumber::kPathFileAccessError, "cannot write", path, "not a regular file");
  }
  if (disk_full_) Fail(ErrorNumber::kDiskFull, "cannot write", path, "disk full");
  // An overwritten file keeps its readable flag; a new one is readable.
  const bool readable = found == entries_.end() || found->second.readable;
  PutFile(name, std::string(bytes), readable);
}

void FaultyFileSystem::CreateDurably(const std::string& path, std::string_view bytes) {
  Step("create", path);
  // Any entry blocks the creation, even a dangling link, because the name is not followed.
  if (entries_.count(path) != 0) {
    Fail(ErrorNumber::kDeviceIoError, "cannot create", path, "file exists");
  }
  if (disk_full_) Fail(ErrorNumber::kDiskFull, "cannot write", path, "disk full");
  PutFile(path, std::string(bytes));
}

bool FaultyFileSystem::HardLink(const std::string& from, const std::string& to) {
  Step("link", to);
  const auto found = entries_.find(from);
  if (found == entries_.end()) Fail(ErrorNumber::kDeviceIoError, "cannot link", from, "no file");
  if (entries_.count(to) != 0) Fail(ErrorNumber::kDeviceIoError, "cannot link", to, "file exists");
  // Tested after both paths, so a missing source or a taken name throws even when links are
  // unsupported. False means nothing was changed.
  if (no_hard_links_) return false;
  // Nothing writes into an existing file, so a copy of the entry behaves as
  // a second name for it.
  entries_[to] = found->second;
  return true;
}

void FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  Step("rename", to);
  if (renames_denied_) {
    Fail(ErrorNumber::kPathFileAccessError, "cannot rename to", to, "permission denied");
  }
  const auto found = entries_.find(from);
  if (found == entries_.end()) Fail(ErrorNumber::kDeviceIoError, "cannot rename", from, "no file");
  // Copied out before the erase destroys it. A link moves as a link, and an entry already at `to`
  // is replaced.
  Entry moved = found->second;
  entries_.erase(found);
  entries_[to] = std::move(moved);
}

// Changes nothing, but counts as an operation so that a stop can fall on it.
void FaultyFileSystem::SyncDirectory(const std::string& dir) { Step("sync", dir); }

void FaultyFileSystem::MakeDirectories(const std::string& path) {
  Step("make directory", path);
  const auto found = entries_.find(path);
  if (found == entries_.end()) {
    // Only this path is entered, not its parents, since no operation here looks for a parent. An
    // existing directory is accepted unchanged.
    entries_[path] = Entry{Kind::kDirectory, "", true};
    return;
  }
  if (found->second.kind == Kind::kLink) {
    throw FileError(ErrorNumber::kPathFileAccessError, path + " is a link, not a directory",
                    "directory is a link");
  }
  if (found->second.kind != Kind::kDirectory) {
    Fail(ErrorNumber::kPathFileAccessError, "cannot make directory", path, "not a directory");
  }
}

void FaultyFileSystem::Remove(const std::string& path) {
  Step("remove", path);
  // unlink leaves a directory alone
  const auto found = entries_.find(path);
  // A missing path is no error, and a link is removed itself while its target stays.
  if (found != entries_.end() && found->second.kind != Kind::kDirectory) entries_.erase(found);
}

}  // namespace korvanta::testing
