// Owning the port as Linux serial programs do: the UUCP lock file (its name,
// its text, live and stale holders, a directory that cannot be written) and
// the descriptor locks.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <string>

#include "platform/serial/lock/uucp_lock_file.h"
#include "raw_pty.h"

namespace korvanta {
namespace {

TEST(UucpLockFile, NameIsThePathBelowDevWithSlashesAsUnderscores) {
  const struct {
    const char* device;
    const char* name;
  } cases[] = {
      {"/dev/ttyUSB0", "LCK..ttyUSB0"},   {"/dev/ttyS1", "LCK..ttyS1"},
      {"/dev/ttyACM0", "LCK..ttyACM0"},   {"/dev/pts/3", "LCK..pts_3"},
      {"/dev/usb/tts/0", "LCK..usb_tts_0"}, {"/tmp/x/ttyFAKE", "LCK..ttyFAKE"},
  };
  for (const auto& c : cases) EXPECT_EQ(LockFileName(c.device), c.name) << c.device;
}

TEST(UucpLockFile, TextIsThePidInTenColumnsAndANewline) {
  EXPECT_EQ(LockFileText(1), "         1\n");
  EXPECT_EQ(LockFileText(1234), "      1234\n");
  EXPECT_EQ(LockFileText(4194304), "   4194304\n");
}

TEST(UucpLockFile, HolderIsReadFromTheText) {
  const struct {
    const char* text;
    pid_t pid;
  } cases[] = {
      {"      1234\n", 1234}, {"1234", 1234}, {"  42 \n", 42},  {"", 0},
      {"\n", 0},              {"abc\n", 0},   {"12ab\n", 0},    {"99999999999\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LockHolder(c.text), c.pid) << '"' << c.text << '"';
}

// A child that sleeps until killed: a live process that is not this one.
struct Sleeper {
  Sleeper() {
    pid = fork();
    if (pid == 0) {
      pause();
      _exit(0);
    }
  }
  ~Sleeper() { Stop(); }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  pid_t pid = -1;
};

TEST_F(RawPty, ALiveLockOfAnotherProcessRefusesTheOpenNamingIt) {
  Sleeper other;
  // PID 1 is alive; an ordinary user's kill(1, 0) fails with EPERM, which
  // still means alive (a lock of a root minicom).
  for (const pid_t holder : {other.pid, pid_t{1}}) {
    SCOPED_TRACE(holder);
    const std::string text = LockFileText(holder);
    std::ofstream(LockFileOfLine()) << text;
    std::string cause;
    EXPECT_EQ(ErrorOf([&] { port_.Open(link_.string()); }, &cause),
              static_cast<int>(ErrorNumber::kDeviceUnavailable));
    EXPECT_EQ(cause, link_.string() + " is in use by process " + std::to_string(holder));
    EXPECT_FALSE(port_.IsOpen());
    EXPECT_EQ(DescriptorsOnSameTty(slave_), 1);
    EXPECT_EQ(dir_.Read("lock/" + LockFileOfLine().filename().string()), text);
  }
}

TEST_F(RawPty, AStaleOrGarbledLockIsReplacedByThisProcesssOwn) {
  Sleeper gone;
  const pid_t dead = gone.pid;
  gone.Stop();  // reaped: kill(dead, 0) fails with ESRCH
  const std::string own = LockFileText(getpid());
  for (const std::string& left : {LockFileText(dead), std::string("garbage\n"), std::string()}) {
    SCOPED_TRACE(left);
    std::ofstream(LockFileOfLine()) << left;
    port_.Open(link_.string());
    EXPECT_EQ(port_.lock_file(), LockFileOfLine().string());
    EXPECT_EQ(dir_.Read("lock/" + LockFileOfLine().filename().string()), own);
    port_.Close();
    EXPECT_FALSE(std::filesystem::exists(LockFileOfLine()));
  }
}

TEST_F(RawPty, ALockDirectoryThatCannotBeWrittenIsSkippedSilently) {
  const std::filesystem::path read_only = dir_.path() / "read-only";
  std::filesystem::create_directory(read_only);
  chmod(read_only.c_str(), 0555);
  struct Case {
    std::filesystem::path directory;
    bool as_user_only;  // root may write any directory
  };
  for (const Case& c : {Case{dir_.path() / "missing", false}, Case{read_only, true}}) {
    SCOPED_TRACE(c.directory);
    if (c.as_user_only && geteuid() == 0) continue;
    TermiosSerialLine port(c.directory.string());
    port.Open(link_.string());
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.lock_file(), "");
    port.Close();
  }
}

TEST_F(RawPty, ASecondPortOnTheOpenLineIsRefused) {
  port_.Open(link_.string());
  // With the lock file the holder is known, this process itself; without
  // one, the descriptor locks still refuse (flock, and TIOCEXCL for users).
  struct Case {
    std::string lock_directory;
    std::string cause;
  };
  const Case cases[] = {
      {locks_.string(), link_.string() + " is in use by process " + std::to_string(getpid())},
      {(dir_.path() / "missing").string(), link_.string() + " is in use by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lock_directory);
    TermiosSerialLine second(c.lock_directory);
    std::string cause;
    EXPECT_EQ(ErrorOf([&] { second.Open(link_.string()); }, &cause),
              static_cast<int>(ErrorNumber::kDeviceUnavailable));
    EXPECT_EQ(cause, c.cause);
    EXPECT_FALSE(second.IsOpen());
  }
  // The first port kept everything.
  EXPECT_EQ(dir_.Read("lock/" + LockFileOfLine().filename().string()), LockFileText(getpid()));
  EXPECT_EQ(DescriptorsOnSameTty(slave_), 2);
}

}  // namespace
}  // namespace korvanta
