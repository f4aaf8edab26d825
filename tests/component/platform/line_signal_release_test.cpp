// A signal that ends the program still hands the line back: a handler that
// calls ReleaseSerialLinesForSignal() before _exit() leaves no lock file, no
// exclusive use and the settings the line had.
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/serial/line_signal_release.h"
#include "raw_pty.h"

namespace korvanta {
namespace {

void EndingHandler(int) {
  ReleaseSerialLinesForSignal();
  _exit(0);
}

// Runs in a child: opens the line, says so on `ready`, waits for SIGTERM.
[[noreturn]] void HoldLineUntilSignalled(const std::string& locks, const std::string& path, int ready) {
  struct sigaction ending {};
  ending.sa_handler = EndingHandler;
  sigfillset(&ending.sa_mask);
  sigaction(SIGTERM, &ending, nullptr);
  Poller poller;
  TermiosSerialLine port(poller, locks);
  try {
    port.Open(path);
  } catch (const RunTimeError&) {
    _exit(2);
  }
  const char byte = 'r';
  if (write(ready, &byte, 1) != 1) _exit(3);
  for (;;) pause();
}

TEST_F(RawPty, AnEndingSignalReleasesTheLockExclusiveUseAndSettings) {
  termios before{};
  ASSERT_EQ(tcgetattr(slave_, &before), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) HoldLineUntilSignalled(locks_.string(), link_.string(), ready[1]);
  close(ready[1]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child could not open the line";
  close(ready[0]);

  EXPECT_EQ(dir_.Read("lock/" + LockFileOfLine().filename().string()), LockFileText(child));
  EXPECT_EQ(dir_.Read("lock/LCK..korvanta-serial"), LockFileText(child));  // the name as given
  int exclusive = 0;
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_NE(exclusive, 0);

  ASSERT_EQ(kill(child, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  EXPECT_FALSE(std::filesystem::exists(LockFileOfLine()));
  EXPECT_FALSE(std::filesystem::exists(locks_ / "LCK..korvanta-serial"));
  ASSERT_EQ(ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

}  // namespace
}  // namespace korvanta
