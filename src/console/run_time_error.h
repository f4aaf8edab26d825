#pragma once
// A run-time failure carries its error number to the error mode in force.
#include <stdexcept>
#include <string>

namespace korvanta {

enum ErrorNumber : int {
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

class RunTimeError : public std::runtime_error {
 public:
  RunTimeError(int number, const std::string& cause)
      : std::runtime_error(cause), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// Ctrl+C or Ctrl+Break typed during a prompted answer: the program ends at
// once, without saving.
struct BreakRequested {};

// The program ends (Quit, the general error handler, a break). Carries the
// exit status and, for an error, the line for standard error.
struct ProgramEnd {
  int status = 0;
  std::string error_line;
};

}  // namespace korvanta
