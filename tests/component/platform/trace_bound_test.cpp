// The trace's bound: past it the file moves to FILE.1 once and begins
// again, so a long run keeps the newest lines in at most twice the bound.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/serial/trace_file.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Line n as 100 bytes: "<n, 8 digits> out " and hex-like filler.
std::string Numbered(int n) {
  std::string line = std::to_string(100000000 + n).substr(1) + " out ";
  line += std::string(99 - line.size(), 'A');
  return line + "\n";
}

TEST(TraceBound, PastTheBoundTheFileMovesOnceAndBeginsAgain) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "line.trace";
  // A link at the rotated name is replaced, never written through.
  dir.Write("elsewhere", "untouched\n");
  fs::create_symlink(dir.path() / "elsewhere", dir.path() / "line.trace.1");
  constexpr int kBound = 64 * 1024;
  constexpr int kLines = 2000;  // 200,000 bytes: three rotations
  {
    TraceFile trace(path.string(), kBound);
    for (int n = 1; n <= kLines; ++n) trace.Append(Numbered(n));
  }
  const std::string now = dir.Read("line.trace");
  const std::string before = dir.Read("line.trace.1");
  EXPECT_LE(now.size(), static_cast<std::size_t>(kBound));
  EXPECT_LE(before.size(), static_cast<std::size_t>(kBound));
  EXPECT_EQ(dir.Read("elsewhere"), "untouched\n");
  EXPECT_FALSE(fs::is_symlink(dir.path() / "line.trace.1"));

  const std::vector<std::string> old_lines = LinesOf(before);
  const std::vector<std::string> new_lines = LinesOf(now);
  ASSERT_GE(new_lines.size(), 2u);
  ASSERT_GE(old_lines.size(), 2u);
  // Each file begun by a rotation says where the lines before it went.
  const std::string told = " event trace goes on from " + path.string() + ".1";
  EXPECT_NE(new_lines[0].find(told), std::string::npos) << new_lines[0];
  EXPECT_NE(old_lines[0].find(told), std::string::npos) << old_lines[0];
  // The newest line is the last; none is lost between the two files, and
  // together they hold the run's last lines.
  EXPECT_EQ(now.substr(now.size() - 100), Numbered(kLines));
  const int first_new = std::stoi(new_lines[1].substr(0, 8));
  EXPECT_EQ(old_lines.back() + "\n", Numbered(first_new - 1));
  const int first_old = std::stoi(old_lines[1].substr(0, 8));
  EXPECT_EQ(static_cast<int>(old_lines.size() - 1 + new_lines.size() - 1), kLines - first_old + 1);
  // Whole lines only, each of its 100 bytes.
  for (const auto* lines : {&old_lines, &new_lines}) {
    for (std::size_t i = 1; i < lines->size(); ++i) ASSERT_EQ((*lines)[i].size(), 99u) << i;
  }
}

TEST(TraceBound, UnderTheBoundNothingMoves) {
  testing::TempDir dir;
  const fs::path path = dir.path() / "line.trace";
  {
    TraceFile trace(path.string(), 64 * 1024);
    for (int n = 1; n <= 655; ++n) trace.Append(Numbered(n));  // 65,500 bytes
  }
  EXPECT_EQ(dir.Read("line.trace").size(), 65500u);
  EXPECT_FALSE(dir.Exists("line.trace.1"));
}

}  // namespace
}  // namespace korvanta
