#pragma once
// The settings file seen as one stream of items, wherever its line ends fall.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvanta {

class SettingsItemReader {
 public:
  explicit SettingsItemReader(std::string_view bytes) : bytes_(bytes) {}

  // The next item read as a number item: its text, up to a comma, a line end
  // or a blank. Empty when the file ends before the item.
  std::optional<std::string> NumberItem();
  // The next item read as a text item: quoted (commas and line ends inside)
  // or up to a comma or line end with trailing blanks removed.
  std::optional<std::string> TextItem();

  bool AtEnd() const { return pos_ >= bytes_.size(); }

 private:
  char Peek() const { return bytes_[pos_]; }
  void SkipLeadingBlanks();
  void TakeLineEnd();
  void FinishItem();

  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace korvanta
