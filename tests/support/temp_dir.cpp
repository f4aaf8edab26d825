/*
 * Creates a directory with a random name for one test and deletes it with its contents when the
 * object goes; the file helpers take names relative to it.
 */
#include "temp_dir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace korvanta::testing {

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("korvanta-test-" + std::to_string(rd()));
    std::error_code ec;
    // For a name already taken this returns false, so the loop draws another number and does not
    // adopt a directory it did not make.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken the owner's rights away, which would stop the removal. Errors go into
  // ec, as a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void TempDir::MakeFifo(const std::string& name) const {
  if (::mkfifo((path_ / name).c_str(), 0600) != 0) {
    throw std::system_error(errno, std::generic_category(), "mkfifo " + name);
  }
}

}  // namespace korvanta::testing
