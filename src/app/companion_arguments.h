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
  // with 0.
  std::optional<std::string> Next();
  // The argument after the option just taken; a usage error when there is none.
  std::string Value();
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
};

}  // namespace korvanta
