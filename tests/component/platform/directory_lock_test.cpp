// The settings directory's hold: panels share it, korvanta-mem needs it
// alone, the holder is named from /proc/locks, and an end lets go.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/files/directory_lock.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

TEST(DirectoryLock, PanelsShareItAndAnImportNeedsItAlone) {
  testing::TempDir dir;
  DirectoryLock first(dir.path().string());
  DirectoryLock second(dir.path().string());
  first.HoldShared(0);
  second.HoldShared(0);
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
  // While the import holds it, a panel asks again for a while, then goes on.
  DirectoryLock panel(dir.path().string());
  panel.HoldShared(100);
  EXPECT_EQ(DirectoryLock("/nonexistent/korvanta").open_error(), ENOENT);
}

}  // namespace
}  // namespace korvanta
