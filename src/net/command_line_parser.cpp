#include "net/command_line_parser.h"

#include "net/value_text.h"

namespace korvanta::net {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool IsPrefix(char c) { return c == '+' || c == ';' || c == '|' || c == ','; }

bool IsPassMark(std::string_view word) { return word == "AOS" || word == "LOS"; }

// Reads words off the front of a line.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // Skips blanks; false at the end of the line.
  bool More() {
    while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
    return at_ < text_.size();
  }
  char Peek() const { return text_[at_]; }
  bool AfterBlank() const { return at_ == 0 || IsSpace(text_[at_ - 1]); }
  // The word at the cursor, without taking it.
  std::string_view NextWord() const {
    std::size_t end = at_;
    while (end < text_.size() && !IsSpace(text_[end])) ++end;
    return text_.substr(at_, end - at_);
  }
  char Take() { return text_[at_++]; }
  std::string_view Word() {
    const std::size_t start = at_;
    while (at_ < text_.size() && !IsSpace(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Takes a VFO name standing as a word of its own in front of the
// arguments, then arguments until `request` has them all or the line ends.
void TakeArguments(Cursor& cursor, Request& request) {
  const bool first_word = request.vfo.empty() && request.arguments.empty();
  if (request.command != nullptr && request.command->takes_vfo && first_word && cursor.More() &&
      cursor.AfterBlank() && IsVfoToken(cursor.NextWord())) {
    request.vfo = std::string(cursor.Word());
  }
  while (!request.Complete() && cursor.More()) {
    request.arguments.emplace_back(cursor.Word());
  }
}

}  // namespace

bool Request::Complete() const {
  return command == nullptr ||
         arguments.size() >= static_cast<std::size_t>(command->argument_count);
}

std::vector<Request> ParseLine(std::string_view line, std::optional<Request> waiting) {
  std::vector<Request> requests;
  Cursor cursor(line);
  if (waiting) {
    TakeArguments(cursor, *waiting);
    requests.push_back(std::move(*waiting));
    if (!requests.back().Complete()) return requests;
  }
  while (cursor.More()) {
    if (cursor.Peek() == '#') break;  // a comment runs to the end of the line
    Request request;
    if (IsPrefix(cursor.Peek())) {
      request.prefix = cursor.Take();
      if (!cursor.More()) break;
    }
    const bool word_start = request.prefix != '\0' || cursor.AfterBlank();
    if (word_start && IsPassMark(cursor.NextWord())) {
      request.name = std::string(cursor.Word());
      request.command = &PassMarkCommand();
    } else if (cursor.Peek() == '\\') {
      cursor.Take();
      request.name = std::string(cursor.Word());
      request.command = FindLongCommand(request.name);
    } else {
      request.name = std::string(1, cursor.Take());
      request.command = FindShortCommand(request.name[0]);
    }
    const bool known = request.command != nullptr;
    TakeArguments(cursor, request);
    requests.push_back(std::move(request));
    if (!known || !requests.back().Complete()) break;
  }
  return requests;
}

bool IsCommandText(std::string_view line) {
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\r') || byte >= 0x7f) return false;
  }
  return true;
}

}  // namespace korvanta::net
