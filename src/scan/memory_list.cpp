/*
 * Turns the text of a memory list into numbers and the numbers into channels. Parsing checks form
 * and range alone; whether a memory exists is settled in the lookup that follows. Both steps give
 * up at the first bad entry, setting `problem` and returning no partial list.
 */
#include "scan/memory_list.h"

#include <algorithm>
#include <charconv>

namespace korvanta::scan {
namespace {

constexpr int kHighestMemory = 99;

std::optional<int> MemoryNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Signs of an incomplete number: no text, a value too large for int, or characters left over, as
  // in "3-5" after the first dash of "1-3-5".
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kHighestMemory) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::vector<int>> ParseMemoryList(std::string_view text, std::string& problem) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
    const std::size_t dash = item.find('-');
    const std::optional<int> low = MemoryNumber(item.substr(0, dash));
    const std::optional<int> high = dash == std::string_view::npos ? low : MemoryNumber(item.substr(dash + 1));
    // Empty items fail here too, so "", "1," and "3-" are refused, as is a backward range such as
    // "7-3".
    if (!low || !high || *high < *low) {
      problem = "\"" + std::string(item) + "\" is not a memory number (1 to 99) or a range of them (3-7)";
      return std::nullopt;
    }
    for (int n = *low; n <= *high; ++n) {
      // A repeat keeps its first place: "3,1-4" gives 3, 1, 2, 4.
      if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) numbers.push_back(n);
    }
    if (comma == std::string_view::npos) return numbers;
    start = comma + 1;
  }
}

bool LooksLikeMemoryList(std::string_view text) {
  // Checks characters only; "7-3" passes here and is refused by ParseMemoryList.
  return !text.empty() && text.front() >= '0' && text.front() <= '9' &&
         text.find_first_not_of("0123456789,-") == std::string_view::npos;
}

std::optional<std::vector<Channel>> PickChannels(const std::vector<Channel>& available,
                                                 const std::vector<int>& numbers, std::string& problem) {
  std::vector<Channel> picked;
  for (const int n : numbers) {
    const auto found =
        std::find_if(available.begin(), available.end(), [n](const Channel& c) { return c.number == n; });
    if (found == available.end()) {
      // The upper bound is the last channel's number, so `available` should be in ascending order.
      problem = "there is no memory " + std::to_string(n) + " (the memories are 1 to " +
                std::to_string(available.empty() ? 0 : available.back().number) + ")";
      return std::nullopt;
    }
    picked.push_back(*found);
  }
  return picked;
}

}  // namespace korvanta::scan
