/*
 * Walks argv by one index that Next and Value share, answering help and version on the way and
 * ending the program on a usage error.
 */
#include "app/companion_arguments.h"

#include <cstdio>
#include <cstdlib>

namespace korvanta {

std::optional<std::string> CompanionArguments::Next() {
  if (at_ + 1 >= argc_) return std::nullopt;
  const std::string arg = argv_[++at_];
  if (arg == "-h" || arg == "--help") {
    std::fputs(usage_, stdout);
    std::exit(0);
  }
  if (arg == "-V" || arg == "--version") {
    std::printf("%s %s\n", program_, version_);
    std::exit(0);
  }
  return arg;
}

std::string CompanionArguments::Value() {
  // at_ has not moved yet, so the message names the option itself.
  if (at_ + 1 >= argc_) UsageError(std::string(argv_[at_]) + " needs a value");
  return argv_[++at_];
}

void CompanionUsageError(const char* program, const char* usage, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n%s", program, problem.c_str(), usage);
  std::exit(2);
}

}  // namespace korvanta
