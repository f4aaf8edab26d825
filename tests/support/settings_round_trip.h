#pragma once
#include <string>

namespace korvanta::testing {

// What a settings file reads back as, written out again: equal bytes mean
// the file survives a round trip through the reader and the writer.
std::string RewrittenSettings(const std::string& file);

}  // namespace korvanta::testing
