// The settings directory's hold: panels share it, korvanta-mem needs it
// alone, the holder is named from /proc/locks, and an end lets go.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files/directory_lock.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

TEST(DirectoryLock, PanelsShareItAndAnImportNeedsItAlone) {
  testing::TempDir dir;
  DirectoryLock first(dir.path().string());
  DirectoryLock second(dir.path().string());
  EXPECT_EQ(first.HoldShared(0), DirectoryLock::Hold::kHeld);
  EXPECT_EQ(second.HoldShared(0), DirectoryLock::Hold::kHeld);
  DirectoryLock import(dir.path().string());
  EXPECT_FALSE(import.TryExclusive());
  {
    DirectoryLock gone(dir.path().string());
    gone.HoldShared(0);
  }
  EXPECT_FALSE(import.TryExclusive());  // the two panels still hold it
}

TEST(DirectoryLock, TheHolderIsNamedAndItsEndLetsGo) {
  testing::TempDir dir;
  int ready[2];
  int finish[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(finish), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(finish[1]);  // so that the test's close is the end of the pipe
    // Two holds in one process (two lines in /proc/locks) name it once.
    DirectoryLock hold(dir.path().string());
    DirectoryLock again(dir.path().string());
    hold.HoldShared(0);
    again.HoldShared(0);
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(ready[1], &byte, 1);
    n = ::read(finish[0], &byte, 1);  // until the test is done looking
    ::_exit(0);
  }
  ::close(finish[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  DirectoryLock import(dir.path().string());
  EXPECT_FALSE(import.TryExclusive());
  const std::vector<pid_t> holders = import.Holders();
  ASSERT_EQ(holders.size(), 1u);
  EXPECT_EQ(holders[0], child);
  EXPECT_NE(ProcessDescription(child).find("(process " + std::to_string(child) + ")"), std::string::npos);
  ::close(finish[1]);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(import.TryExclusive());
  EXPECT_TRUE(import.Holders().empty());  // its own lock is not another's
  // While the import holds it, a panel waits for a while, is told whom it
  // waits for, and does not get it.
  DirectoryLock panel(dir.path().string());
  std::vector<pid_t> waited_for = {-1};
  EXPECT_EQ(panel.HoldShared(100, [&](const std::vector<pid_t>& seen) { waited_for = seen; }),
            DirectoryLock::Hold::kBusy);
  EXPECT_EQ(waited_for, std::vector<pid_t>{});  // the import is this process, not another
  DirectoryLock missing("/nonexistent/korvanta");
  EXPECT_EQ(missing.open_error(), ENOENT);
  EXPECT_EQ(missing.HoldShared(0), DirectoryLock::Hold::kNotOpen);
}

// A panel that starts while an import writes waits for the import's end,
// however long it takes within the patience, and then holds the directory.
TEST(DirectoryLock, APanelWaitsForTheImportToEnd) {
  testing::TempDir dir;
  int ready[2];
  int finish[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(finish), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(finish[1]);
    DirectoryLock import(dir.path().string());
    char byte = import.TryExclusive() ? 1 : 0;
    [[maybe_unused]] ssize_t n = ::write(ready[1], &byte, 1);
    n = ::read(finish[0], &byte, 1);  // until the panel is waiting
    ::_exit(0);
  }
  ::close(finish[0]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1);
  DirectoryLock panel(dir.path().string());
  std::vector<pid_t> waited_for;
  // The patience is far longer than the test: the wait ends with the import.
  const DirectoryLock::Hold held = panel.HoldShared(120'000, [&](const std::vector<pid_t>& holders) {
    waited_for = holders;
    ::close(finish[1]);  // the import ends now
  });
  EXPECT_EQ(held, DirectoryLock::Hold::kHeld);
  EXPECT_EQ(waited_for, std::vector<pid_t>{child});
  ::waitpid(child, nullptr, 0);
  DirectoryLock next_import(dir.path().string());
  EXPECT_FALSE(next_import.TryExclusive());
}

}  // namespace
}  // namespace korvanta
