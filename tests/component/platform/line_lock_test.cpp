// Owning the port as Linux serial programs do: the UUCP lock file (its name,
// its text, live and stale holders, a directory that cannot be written) and
// the descriptor locks.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cstring>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/serial/lock/uucp_lock_file.h"
#include "raw_pty.h"

namespace korvanta {
namespace {

// Below /dev the whole rest of the path counts, so /dev/pts/3 gives pts_3. A path outside /dev
// keeps only its last component, so /tmp/x/ttyFAKE gives ttyFAKE, and a bare name is used
// unchanged.
TEST(UucpLockFile, NameIsThePathBelowDevWithSlashesAsUnderscores) {
  const struct {
    const char* device;
    const char* name;
  } cases[] = {
      {"/dev/ttyUSB0", "LCK..ttyUSB0"},   {"/dev/ttyS1", "LCK..ttyS1"},
      {"/dev/ttyACM0", "LCK..ttyACM0"},   {"/dev/pts/3", "LCK..pts_3"},
      {"/dev/usb/tts/0", "LCK..usb_tts_0"}, {"/tmp/x/ttyFAKE", "LCK..ttyFAKE"},
      // A stable name, unresolved, as minicom 2.8 writes it for -D.
      {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0",
       "LCK..serial_by-id_usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0"},
      {"korvanta-serial", "LCK..korvanta-serial"},
  };
  for (const auto& c : cases) EXPECT_EQ(LockFileName(c.device), c.name) << c.device;
}

// The number is right-aligned with spaces: 1234 is six spaces and four digits, and the newline
// makes every text here 11 bytes long.
TEST(UucpLockFile, TextIsThePidInTenColumnsAndANewline) {
  EXPECT_EQ(LockFileText(1), "         1\n");
  EXPECT_EQ(LockFileText(1234), "      1234\n");
  EXPECT_EQ(LockFileText(4194304), "   4194304\n");
}

TEST(UucpLockFile, HolderIsReadFromTheText) {
  // A result of 0 means that no holder can be read. Spaces around the number are accepted, but
  // trailing letters spoil it all: "12ab" gives 0, not 12. 99999999999 does not fit a 32-bit pid_t
  // and gives 0 too, rather than a truncated PID that might belong to some process.
  const struct {
    const char* text;
    pid_t pid;
  } cases[] = {
      {"      1234\n", 1234}, {"1234", 1234}, {"  42 \n", 42},  {"", 0},
      {"\n", 0},              {"abc\n", 0},   {"12ab\n", 0},    {"99999999999\n", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(LockHolder(c.text), c.pid) << '"' << c.text << '"';
}

// A child that sleeps until killed: a live process that is not this one;
// with `holding` it has that device open, as a program using it has.
struct Sleeper {
  explicit Sleeper(const std::string& holding = "") {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid = fork();
    if (pid == 0) {
      if (!holding.empty() && open(holding.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK) < 0) _exit(1);
      const char byte = 'r';
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    if (read(ready[0], &byte, 1) != 1) ADD_FAILURE() << "the sleeper did not start";
    close(ready[0]);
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
    // Opening the stream truncates the file, so the second holder's text replaces the first's,
    // which the refused open left in place.
    std::ofstream(LockFileOfLine()) << text;
    std::string cause;
    EXPECT_EQ(ErrorOf([&] { port_.Open(link_.string()); }, &cause),
              static_cast<int>(ErrorNumber::kDeviceUnavailable));
    EXPECT_EQ(cause, link_.string() + " is in use by process " + std::to_string(holder));
    EXPECT_FALSE(port_.IsOpen());
    EXPECT_EQ(DescriptorsOnSameTty(slave_), 1);
    // A refused open must leave the other process's lock byte for byte as it was.
    EXPECT_EQ(dir_.Read("lock/" + LockFileOfLine().filename().string()), text);
  }
}

// What can sit at a lock file's name, planted at the name as given (the
// link the port is opened by) or at the resolved one (the pty's own name).
enum class Planted {
  kRegularGarbage, kRegularEmpty, kOwnPid, kDeadPid, kLivePid, kLink, kDanglingLink, kFifo,
  kDirectory, kSocket
};

struct PlantCase {
  Planted planted;
  const char* name;
  // An empty string selects the "is in use by process" message with the live PID instead of a text
  // about the file's type.
  const char* refusal;  // what follows the lock file's path; nullptr: taken
};

const PlantCase kPlantCases[] = {
    {Planted::kRegularGarbage, "garbage", nullptr},
    {Planted::kRegularEmpty, "empty file", nullptr},
    {Planted::kOwnPid, "a leftover naming this process", nullptr},
    {Planted::kDeadPid, "a dead process", nullptr},
    {Planted::kLivePid, "a live process", ""},
    {Planted::kLink, "a link to a live lock", " is a symbolic link, not a lock file: remove it to use "},
    {Planted::kDanglingLink, "a dangling link", " is a symbolic link, not a lock file: remove it to use "},
    {Planted::kFifo, "a FIFO", " is a FIFO, not a lock file: remove it to use "},
    {Planted::kDirectory, "a directory", " is a directory, not a lock file: remove it to use "},
    {Planted::kSocket, "a socket", " is a socket, not a lock file: remove it to use "},
};

class PlantedLock : public RawPty {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(RawPty::SetUp());
    live_ = std::make_unique<Sleeper>(slave_path_);
  }
  // Puts `what` at `path`; what a later check expects to find there.
  void Plant(Planted what, const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    switch (what) {
      case Planted::kRegularGarbage: std::ofstream(path) << "garbage\n"; break;
      case Planted::kRegularEmpty: std::ofstream{path}; break;
      case Planted::kOwnPid: std::ofstream(path) << LockFileText(getpid()); break;
      case Planted::kDeadPid: {
        Sleeper gone;
        const pid_t dead = gone.pid;
        gone.Stop();  // reaped: kill(dead, 0) fails with ESRCH
        std::ofstream(path) << LockFileText(dead);
        break;
      }
      case Planted::kLivePid: std::ofstream(path) << LockFileText(live_->pid); break;
      case Planted::kLink:
        std::ofstream(dir_.path() / "target") << LockFileText(live_->pid);
        fs::create_symlink(dir_.path() / "target", path);
        break;
      case Planted::kDanglingLink: fs::create_symlink(dir_.path() / "nowhere", path); break;
      case Planted::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
      case Planted::kDirectory: fs::create_directory(path); break;
      case Planted::kSocket: {
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        break;
      }
    }
  }
  void TearDown() override {
    if (socket_ >= 0) close(socket_);
    RawPty::TearDown();
  }
  std::filesystem::path AsGiven() const { return locks_ / "LCK..korvanta-serial"; }
  // On the line, as minicom given the same link would be.
  std::unique_ptr<Sleeper> live_;
  int socket_ = -1;
};

TEST_F(PlantedLock, EachThingAtEitherNameIsTakenOverOrRefusedWithoutWaiting) {
  namespace fs = std::filesystem;
  const std::string own = LockFileText(getpid());
  for (const PlantCase& c : kPlantCases) {
    for (const bool at_given : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (at_given ? " at the name as given" : " at the resolved name"));
      const fs::path planted = at_given ? AsGiven() : LockFileOfLine();
      const fs::path other = at_given ? LockFileOfLine() : AsGiven();
      ASSERT_NO_FATAL_FAILURE(Plant(c.planted, planted));
      std::string cause;
      const int error = ErrorOf([&] { port_.Open(link_.string()); }, &cause);
      if (c.refusal == nullptr) {
        EXPECT_EQ(error, 0) << cause;
        EXPECT_EQ(port_.lock_files(), (std::vector<std::string>{AsGiven().string(), LockFileOfWholeLink().string(),
                                                                LockFileOfLine().string()}));
        EXPECT_EQ(dir_.Read("lock/" + AsGiven().filename().string()), own);
        EXPECT_EQ(dir_.Read("lock/" + LockFileOfWholeLink().filename().string()), own);
        EXPECT_EQ(dir_.Read("lock/" + LockFileOfLine().filename().string()), own);
        port_.Close();
        EXPECT_FALSE(fs::exists(fs::symlink_status(planted)));
      } else {
        EXPECT_EQ(error, static_cast<int>(ErrorNumber::kDeviceUnavailable));
        const std::string expected = *c.refusal == '\0'
                                         ? link_.string() + " is in use by process " + std::to_string(live_->pid)
                                         : planted.string() + c.refusal + link_.string();
        EXPECT_EQ(cause, expected);
        EXPECT_FALSE(port_.IsOpen());
        EXPECT_EQ(DescriptorsOnSameTty(slave_), 1);
        // Left as it was found; nothing of ours stays behind.
        EXPECT_TRUE(fs::exists(fs::symlink_status(planted)));
        if (c.planted == Planted::kLivePid) {
          EXPECT_EQ(dir_.Read("lock/" + planted.filename().string()), LockFileText(live_->pid));
        }
        fs::remove(planted);
      }
      EXPECT_FALSE(fs::exists(fs::symlink_status(other)));
      EXPECT_FALSE(fs::exists(fs::symlink_status(LockFileOfWholeLink())));
      if (socket_ >= 0) close(socket_);
      socket_ = -1;
      fs::remove(dir_.path() / "target");
    }
  }
}

TEST_F(RawPty, ADirectoryAtTheTemporaryNameIsToldAndAnotherNameIsUsed) {
  namespace fs = std::filesystem;
  const std::string temporary = (locks_ / ("LTMP." + std::to_string(getpid()))).string();
  fs::create_directory(temporary);
  port_.Open(link_.string());
  EXPECT_EQ(port_.lock_files().size(), 3u);
  EXPECT_EQ(dir_.Read("lock/" + LockFileOfLine().filename().string()), LockFileText(getpid()));
  EXPECT_EQ(port_.lock_notices(),
            std::vector<std::string>{temporary + " is a directory, in the way: the lock file was written as " +
                                     temporary + ".1 instead"});
  EXPECT_FALSE(fs::exists(temporary + ".1"));
  port_.Close();
  EXPECT_TRUE(fs::is_directory(temporary));
  EXPECT_FALSE(fs::exists(LockFileOfLine()));
  EXPECT_FALSE(fs::exists(locks_ / "LCK..korvanta-serial"));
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
    // Permission bits do not stop root, so mode 0555 would not make the directory unwritable.
    if (c.as_user_only && geteuid() == 0) continue;
    TermiosSerialLine port(poller_, c.directory.string());
    port.Open(link_.string());
    EXPECT_TRUE(port.IsOpen());
    // The open succeeds without any lock file, and the empty list is the only sign of it checked
    // here.
    EXPECT_TRUE(port.lock_files().empty());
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
  // The planted leftover naming this process was taken over, yet here the same PID refuses the
  // open, because port_ still has the line open. In the missing directory no file can name a
  // holder, so the message says only "another program".
  const Case cases[] = {
      {locks_.string(), link_.string() + " is in use by process " + std::to_string(getpid())},
      {(dir_.path() / "missing").string(), link_.string() + " is in use by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lock_directory);
    TermiosSerialLine second(poller_, c.lock_directory);
    std::string cause;
    EXPECT_EQ(ErrorOf([&] { second.Open(link_.string()); }, &cause),
              static_cast<int>(ErrorNumber::kDeviceUnavailable));
    EXPECT_EQ(cause, c.cause);
    EXPECT_FALSE(second.IsOpen());
  }
  // The first port kept everything.
  EXPECT_EQ(dir_.Read("lock/" + LockFileOfLine().filename().string()), LockFileText(getpid()));
  // The two are the test's own slave_ and the first port's descriptor; a refused second port that
  // leaked its descriptor would raise the count.
  EXPECT_EQ(DescriptorsOnSameTty(slave_), 2);
}

}  // namespace
}  // namespace korvanta
