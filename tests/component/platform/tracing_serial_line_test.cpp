// The line trace: its line form, the decorator over a scripted port, and the
// trace file's refusals.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/run_time_error.h"
#include "fake_clock.h"
#include "platform/serial/trace_file.h"
#include "platform/serial/tracing_serial_line.h"
#include "script_port.h"
#include "temp_dir.h"

namespace korvanta {
namespace {

using testing::TempDir;

// The time is in microseconds, printed as seconds with six decimals: 12345678 gives 12.345678 and
// 7 gives 0.000007. Bytes from 0x80 up must come out as two digits even where char is signed.
TEST(TraceLine, TheFormOfKorvantaSimLog) {
  struct Case {
    std::int64_t us;
    std::string direction, bytes, line;
  };
  // The explicit lengths keep the zero byte, at which a plain literal would end.
  const std::vector<Case> cases = {
      {12'345'678, "out", std::string("\x3f\x0d", 2), "12.345678 out 3F 0D\n"},
      {7, "in", std::string("\x00\xff\x80\x0a", 4), "0.000007 in 00 FF 80 0A\n"},
      {86'400'000'001, "in", "Z", "86400.000001 in 5A\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(TraceBytesLine(c.us, c.direction, c.bytes), c.line);
  EXPECT_EQ(TraceEventLine(2'000'000, "open /dev/ttyUSB0"), "2.000000 event open /dev/ttyUSB0\n");
  // A control character in a name or a message cannot break the line.
  EXPECT_EQ(TraceEventLine(0, "a\nb\x1b"), "0.000000 event a?b?\n");
}

TEST(TracingSerialLine, EveryByteBothWaysAndEachFailure) {
  TempDir dir;
  testing::FakeClock clock;
  testing::ScriptPort inner(clock);
  inner.answer = [](std::string_view sent) { return sent == "?\r" ? "VER 1066\r" : ""; };
  // One time for each line expected. A sixth line would make at() throw, and a clock read that
  // yields no line would shift the times after it.
  std::vector<std::int64_t> times = {1'500'000, 1'500'250, 1'541'000, 2'000'000, 3'000'000};
  std::size_t next = 0;
  {
    // The inner block ends the port before the file it writes to, and both before the log is read.
    TraceFile file((dir.path() / "line.log").string());
    TracingSerialLine port(inner, file, [&] { return times.at(next++); });
    port.Open("/dev/ttyUSB0");
    port.Write("?\r");
    EXPECT_EQ(port.Read(100), "VER 1066\r");
    EXPECT_EQ(port.Read(100), "");  // nothing came: no line
    EXPECT_EQ(port.BytesWaiting(), 0u);
    // The failing write is traced as an event in place of an "out" line, and the error still
    // reaches the caller.
    inner.gone = true;
    EXPECT_THROW(port.Write("X\r"), RunTimeError);
    inner.gone = false;
    port.Close();
    port.Close();  // already closed: no second line
  }
  // The refused "X\r" did not get to the inner port.
  EXPECT_EQ(inner.written, "?\r");
  EXPECT_EQ(dir.Read("line.log"),
            "1.500000 event open /dev/ttyUSB0\n"
            "1.500250 out 3F 0D\n"
            "1.541000 in 56 45 52 20 31 30 36 36 0D\n"
            "2.000000 event write failed: error 57 gone\n"
            "3.000000 event close\n");
}

TEST(TracingSerialLine, AFailedOpenIsTracedAndThrownOn) {
  TempDir dir;
  testing::FakeClock clock;
  testing::ScriptPort inner(clock);
  inner.fail_open = true;
  TraceFile file((dir.path() / "line.log").string());
  TracingSerialLine port(inner, file, [] { return std::int64_t{5}; });
  EXPECT_THROW(port.Open("/dev/ttyUSB7"), RunTimeError);
  // Read while the trace is still open, so a line has to reach the file as it is written, not at
  // closing.
  EXPECT_EQ(dir.Read("line.log"),
            "0.000005 event open /dev/ttyUSB7 failed: error 53 /dev/ttyUSB7\n");
}

TEST(TraceFile, EmptiesAnOldTrace) {
  TempDir dir;
  dir.Write("line.log", "an old trace\n");
  { TraceFile file((dir.path() / "line.log").string()); }
  EXPECT_TRUE(dir.Exists("line.log"));
  // Opening alone empties the file; nothing was traced.
  EXPECT_EQ(dir.Read("line.log"), "");
}

TEST(TraceFile, RefusesWhatIsNotAPlainFile) {
  TempDir dir;
  // Reached through the link below. Its text shows at the end whether the link was followed and
  // the target emptied.
  dir.Write("target", "keep me");
  std::filesystem::create_symlink(dir.path() / "target", dir.path() / "link");
  std::filesystem::create_directory(dir.path() / "folder");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);  // no reader: would block
  // The last name fails because its directory does not exist.
  for (const std::string name : {"link", "folder", "fifo", "missing/line.log"}) {
    SCOPED_TRACE(name);
    const std::string path = (dir.path() / name).string();
    try {
      TraceFile file(path);
      ADD_FAILURE() << "opened";
    } catch (const std::system_error& e) {
      // The message must name the path, so that the user can tell which file was refused.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(dir.Read("target"), "keep me");
}

}  // namespace
}  // namespace korvanta
