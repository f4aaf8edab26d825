#pragma once
// A conversation in text lines with a server: one line out, one line back.
#include <stdexcept>
#include <string>

namespace korvanta {

// The conversation cannot go on: the server has gone, or did not answer in
// time. The text says which, naming the server.
class ChannelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LineChannel {
 public:
  virtual ~LineChannel() = default;
  // Sends `line` with a line feed and returns the next line that comes back,
  // without its line end. Throws ChannelError.
  virtual std::string Ask(const std::string& line) = 0;
};

}  // namespace korvanta
