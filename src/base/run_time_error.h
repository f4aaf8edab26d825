#pragma once
// A run-time failure carries its error number to the error mode in force.
#include <stdexcept>
#include <string>

namespace korvanta {

enum class ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kDivisionByZero = 11,
  kDeviceTimeout = 24,
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kDeviceUnavailable = 68,
  kPathFileAccessError = 75,
};

// The short English name of an error number, for the line on standard error.
const char* ErrorName(ErrorNumber number);

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(ErrorNumber number, const std::string& cause)
      : std::runtime_error(cause), number_(number) {}
  ErrorNumber kind() const { return number_; }
  // The number as the operator sees it.
  int number() const { return static_cast<int>(number_); }

 private:
  ErrorNumber number_;
};

// Ctrl+C or Ctrl+Break typed during a prompted answer: the program ends at
// once, without saving.
class BreakRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "break"; }
};

// The terminal went away (hang-up): nothing can be shown or typed any more,
// so the run ends at once with `status`, without saving.
class TerminalGone : public std::runtime_error {
 public:
  TerminalGone(int status, const std::string& line) : std::runtime_error(line), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace korvanta
