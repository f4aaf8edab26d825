#pragma once
// The shared secret remote clients present with \password, read from a
// file of its own so that it is never on a command line or in the
// configuration file. The file is refused when others could read it, as
// ssh refuses a private key.
#include <string>

namespace korvanta {

// The first line of `path` without its line end. Throws std::runtime_error
// with one line naming the file when it is not a regular file, is readable
// or writable by group or others, is empty, or cannot be read.
std::string ReadListenSecretFile(const std::string& path);

}  // namespace korvanta
