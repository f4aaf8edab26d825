/*
 * Asks the system afresh on each call, with fallbacks where it gives no usable answer.
 */
#include "platform/terminal/terminal_output.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace korvanta {

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

std::size_t OutputColumns() {
  winsize size{};
  // Fails for a pipe or file; a size of zero columns is no answer either.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    // Text without a leading number gives 0; "132x" gives 132.
    const long n = std::strtol(columns, nullptr, 10);
    if (n > 0) return static_cast<std::size_t>(n);
  }
  return 80;
}

bool LocaleIsUtf8() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const std::string codeset = ::nl_langinfo(CODESET);
  std::setlocale(LC_CTYPE, "C");  // nothing else here depends on it
  return codeset == "UTF-8";
}

}  // namespace korvanta
