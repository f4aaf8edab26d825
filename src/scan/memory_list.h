#pragma once
// Which memories a scan visits: "1-5,9,12-14", in the order given.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/memory_scan_run.h"

namespace korvanta::scan {

// The numbers of a list of memory numbers and ranges (1 to 99, a range
// low-high); nothing, with `problem` set, for anything else.
std::optional<std::vector<int>> ParseMemoryList(std::string_view text, std::string& problem);

// Whether an argument reads as such a list (digits, commas and dashes, a
// digit first): the value of a --memories given without "=".
bool LooksLikeMemoryList(std::string_view text);

// The channels of `numbers` out of `available`, in the list's order, each
// once; a number with no memory is the problem.
std::optional<std::vector<Channel>> PickChannels(const std::vector<Channel>& available,
                                                 const std::vector<int>& numbers, std::string& problem);

}  // namespace korvanta::scan
