// What is not a schedule is refused at once, with one line, by the panel
// and by korvanta-scan alike: a device that never ends, a FIFO no one
// writes, a directory, a file past 64 MB.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "companion_run.h"
#include "temp_dir.h"

namespace korvanta::testing {
namespace {

TEST(ScheduleBounds, ThePanelAndTheScanRefuseWhatIsNotASchedule) {
  TempDir dir;
  dir.MakeFifo("fifo.csv");
  std::filesystem::create_directory(dir.path() / "folder.csv");
  const std::string big = (dir.path() / "big.csv").string();
  const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 65 * 1024 * 1024), 0);  // sparse: nothing written
  ::close(fd);
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {"/dev/zero", "it is not a regular file"},
      {"fifo.csv", "it is not a regular file"},
      {"folder.csv", "it is not a regular file"},
      {"big.csv", "it is larger than 64 MB"},
  };
  for (const Case& c : cases) {
    for (const std::string program : {"korvanta-demo", "korvanta-scan"}) {
      SCOPED_TRACE(program + " " + c.path);
      std::vector<std::string> args = {"--schedule", c.path};
      // The scan reads its schedule before it looks for a server.
      if (program == "korvanta-scan") args.insert(args.end(), {"--host", "1", "9.5", "9.6", "5kHz"});
      const Finished run = RunInDir(Program(program, args) + " </dev/null", dir.path());
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, program + ": cannot read the schedule " + c.path + ": " + c.reason + "\n");
      EXPECT_EQ(run.out, "");
    }
  }
}

}  // namespace
}  // namespace korvanta::testing
