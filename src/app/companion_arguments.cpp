/*
 * Walks argv one word at a time: Next() splits "--name=value" and parks the value in attached_,
 * which Value() or AttachedValue() must empty before the following Next(), or that call ends the
 * program with a usage error.
 */
#include "app/companion_arguments.h"

#include <cstdio>
#include <cstdlib>

namespace korvanta {

std::optional<std::string> CompanionArguments::Next() {
  if (attached_) UsageError(attached_to_ + " takes no value");
  if (at_ + 1 >= argc_) return std::nullopt;
  std::string arg = argv_[++at_];
  if (const std::size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
    attached_ = arg.substr(equals + 1);
    arg.resize(equals);
    attached_to_ = arg;
  }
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
  if (attached_) {
    std::string value = *attached_;
    attached_.reset();
    return value;
  }
  // argv_[at_] is still the word Next() took last, so the message names the option. The word after
  // it is taken even when it starts with a dash.
  if (at_ + 1 >= argc_) UsageError(std::string(argv_[at_]) + " needs a value");
  return argv_[++at_];
}

void CompanionUsageError(const char* program, const char* usage, const std::string& problem) {
  std::fprintf(stderr, "%s: %s\n%s", program, problem.c_str(), usage);
  std::exit(2);
}

}  // namespace korvanta
