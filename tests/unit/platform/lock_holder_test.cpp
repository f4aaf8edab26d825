// Which lock holders still hold: live processes do, gone ones, zombies and
// processes that got a reused PID after the lock was written do not.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/serial/lock/lock_holder.h"

namespace korvanta {
namespace {

timespec SecondsAgo(int seconds) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  now.tv_sec -= seconds;
  return now;
}

// A child process: sleeping until killed, or ended at once and left unreaped.
struct Child {
  explicit Child(bool sleeps) {
    pid = fork();
    if (pid == 0) {
      if (sleeps) pause();
      _exit(0);
    }
    siginfo_t info{};
    if (!sleeps) waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);  // a zombie now
  }
  ~Child() { Reap(); }
  void Reap() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  pid_t pid = -1;
};

TEST(LockHolder, OnlyTheLiveWriterOfTheLockHoldsIt) {
  Child sleeper(true), zombie(false), reaped(false);
  const pid_t reaped_pid = reaped.pid;
  reaped.Reap();
  const struct {
    const char* name;
    pid_t pid;
    timespec written;
    bool alive;
  } cases[] = {
      {"this process", getpid(), SecondsAgo(0), true},
      {"a live child", sleeper.pid, SecondsAgo(0), true},
      {"init, of root", 1, SecondsAgo(0), true},
      {"started after the lock was written", sleeper.pid, SecondsAgo(60), false},
      {"a zombie", zombie.pid, SecondsAgo(0), false},
      {"gone", reaped_pid, SecondsAgo(0), false},
      {"no pid", 0, SecondsAgo(0), false},
  };
  for (const auto& c : cases) EXPECT_EQ(HolderAlive(c.pid, c.written), c.alive) << c.name;
}

TEST(LockHolder, StartAndStateComeFromProc) {
  Child zombie(false);
  double started = 0;
  char state = '?';
  ASSERT_TRUE(ReadProcessStart(zombie.pid, started, state));
  EXPECT_EQ(state, 'Z');
  double own_started = 0;
  ASSERT_TRUE(ReadProcessStart(getpid(), own_started, state));
  EXPECT_EQ(state, 'R');
  EXPECT_LE(own_started, started);  // the parent started before its child
  EXPECT_FALSE(ReadProcessStart(0, started, state));
}

}  // namespace
}  // namespace korvanta
