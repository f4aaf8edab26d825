#pragma once
// System error codes of file operations as the panel reports them.
#include <string>

#include "base/run_time_error.h"

namespace korvanta {

// The error number of a system error code: disk full, path/file access
// error, or device I/O error.
ErrorNumber FileErrorNumber(int error_code);

// The system's text for an error code in lower case ("permission denied").
std::string FileErrorReason(int error_code);

// Throws the FileError of a failed operation on `path`.
[[noreturn]] void FailFile(int error_code, const std::string& what, const std::string& path);

// Whether a failed link says that the file system cannot give this file a
// second name (so a copy has to do).
bool NoHardLinks(int error_code);

}  // namespace korvanta
