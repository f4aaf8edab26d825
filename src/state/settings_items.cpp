// Item tokenizer of the settings file.
//
// A line end is a carriage return, with a line feed straight after it. A line
// feed met anywhere else outside quotes ends nothing and is dropped.
#include "state/settings_items.h"

namespace korvanta {
namespace {

constexpr char kBlank = ' ';
constexpr char kComma = ',';
constexpr char kReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kQuote = '"';

}  // namespace

void SettingsItemReader::SkipLeadingBlanks() {
  while (!AtEnd() && (Peek() == kBlank || Peek() == kLineFeed)) ++pos_;
}

void SettingsItemReader::TakeLineEnd() {
  ++pos_;
  if (!AtEnd() && Peek() == kLineFeed) ++pos_;
}

// After an item: blanks up to the next comma or line end are skipped and the
// separator is taken; any other character is left to start the next item.
void SettingsItemReader::FinishItem() {
  while (!AtEnd()) {
    const char c = Peek();
    if (c == kBlank || c == kLineFeed) {
      ++pos_;
    } else if (c == kComma) {
      ++pos_;
      return;
    } else if (c == kReturn) {
      TakeLineEnd();
      return;
    } else {
      return;
    }
  }
}

std::optional<std::string> SettingsItemReader::NumberItem() {
  SkipLeadingBlanks();
  if (AtEnd()) return std::nullopt;
  std::string text;
  while (!AtEnd()) {
    const char c = Peek();
    if (c == kComma || c == kReturn || c == kBlank) break;
    if (c != kLineFeed) text += c;
    ++pos_;
  }
  FinishItem();
  return text;
}

std::optional<std::string> SettingsItemReader::TextItem() {
  SkipLeadingBlanks();
  if (AtEnd()) return std::nullopt;
  std::string text;
  if (Peek() == kQuote) {
    ++pos_;
    const std::size_t close = bytes_.find(kQuote, pos_);
    if (close == std::string_view::npos) {
      // No closing quote: the text runs to the end of the file.
      text = std::string(bytes_.substr(pos_));
      pos_ = bytes_.size();
      return text;
    }
    text = std::string(bytes_.substr(pos_, close - pos_));
    pos_ = close + 1;
    FinishItem();
    return text;
  }
  while (!AtEnd()) {
    const char c = Peek();
    if (c == kComma || c == kReturn) break;
    if (c != kLineFeed) text += c;
    ++pos_;
  }
  while (!text.empty() && text.back() == kBlank) text.pop_back();
  FinishItem();
  return text;
}

}  // namespace korvanta
