/*
 * Sorts errno values into the panel's error numbers and reasons, which FailFile puts together in
 * the FileError it throws.
 */
#include "platform/files/posix_file_errors.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "seams/file_system.h"

namespace korvanta {

ErrorNumber FileErrorNumber(int error_code) {
  switch (error_code) {
    case ENOSPC:
    case EDQUOT:
      return ErrorNumber::kDiskFull;
    case EACCES:
    case EROFS:
    case EPERM:
      return ErrorNumber::kPathFileAccessError;
    default:
      // Every code not listed ends here, ENOENT as well as EIO.
      return ErrorNumber::kDeviceIoError;
  }
}

std::string FileErrorReason(int error_code) {
  std::string reason = std::strerror(error_code);
  // Without the unsigned cast a byte above 127 could reach tolower negative, which is undefined.
  for (char& c : reason) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return reason;
}

void FailFile(int error_code, const std::string& what, const std::string& path) {
  throw FileError(FileErrorNumber(error_code), what + " " + path + ": " + std::strerror(error_code),
                  FileErrorReason(error_code));
}

bool NoHardLinks(int error_code) {
  // EPERM means a copy will do here, though FileErrorNumber makes it an access error.
  return error_code == EPERM || error_code == EXDEV || error_code == ENOTSUP ||
         error_code == EOPNOTSUPP || error_code == EMLINK;
}

}  // namespace korvanta
