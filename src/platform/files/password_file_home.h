#pragma once
// The user's home as the password file has it, for when HOME is unset.
#include <string>

namespace korvanta {

// Empty when the password file has no entry (or no home) for this user.
std::string PasswordFileHome();

}  // namespace korvanta
