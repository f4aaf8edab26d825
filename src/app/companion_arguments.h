#pragma once
// The command line as the companion programs read it: one argument at a
// time, an option's value, --help and --version, and the usage after an
// error.
#include <optional>
#include <string>

namespace korvanta {

// The problem and the usage on standard error; exit status 2.
[[noreturn]] void CompanionUsageError(const char* program, const char* usage, const std::string& problem);

class CompanionArguments {
 public:
  // `program` names it in messages ("korvanta-scan"); `usage` ends in a
  // line end.
  CompanionArguments(const char* program, const char* version, const char* usage, int argc, char** argv)
      : program_(program), version_(version), usage_(usage), argc_(argc), argv_(argv) {}

  // The next argument; nothing after the last. -h/--help (the usage on
  // standard output) and -V/--version are answered here and end the program
  // with 0. "--name=value" comes back as "--name", its value kept for
  // Value(), as getopt_long takes it; when the option asks no value, the
  // next call says so as a usage error.
  std::optional<std::string> Next();
  // The option's value: after its "=", else the next argument; a usage
  // error when there is none.
  std::string Value();
  // The value after the option's "=", for an option whose value may be
  // left out; nothing when it had none.
  std::optional<std::string> AttachedValue() {
    std::optional<std::string> value = std::move(attached_);
    attached_.reset();
    return value;
  }
  [[noreturn]] void UsageError(const std::string& problem) const {
    CompanionUsageError(program_, usage_, problem);
  }

 private:
  const char* program_;
  const char* version_;
  const char* usage_;
  int argc_;
  char** argv_;
  int at_ = 0;  // the argument taken last
  std::optional<std::string> attached_;  // the "=value" of the option taken last, not yet asked for
  std::string attached_to_;              // that option
};

}  // namespace korvanta
