// --strength-table on the real panel: the log's dBm and S-units and the
// network's STRENGTH follow the operator's table; a bad table ends the start
// naming its line.
#include <gtest/gtest.h>

#include <string>

#include "network_client.h"
#include "sim_process.h"

namespace korvanta::testing {
namespace {

class StrengthTable : public ListeningPane {};

TEST_F(StrengthTable, TheLogAndTheNetworkReadThroughTheGivenTable) {
  // Whatever the reading, -100 dBm: 27 dB under S9, S4 (S9 less 4.5 units).
  dir_.Write("flat.cal", "# flat\n100-30000 0 -100\n100-30000 32895 -100\n");
  SimProcess sim(dir_.path());
  ASSERT_TRUE(sim.running());
  TmuxSession pane(Panel("", Listening() + " --strength-table flat.cal --log-signal s.csv"
                                           " --log-interval 0"),
                   dir_.path());
  ASSERT_TRUE(pane.WaitForRow(2, kTitleWithReceiver, kStartMs)) << Dump(pane);
  // The strength line's bar on row 7: a reading is in.
  ASSERT_TRUE(pane.WaitFor([](const auto& rows) { return rows[6].find("=") != std::string::npos; }))
      << Dump(pane);
  EXPECT_EQ(Rigctl(port_, "l STRENGTH"), "-27\n");
  pane.SendKey("q");
  ASSERT_TRUE(pane.WaitForExit(kStartMs)) << Dump(pane);
  EXPECT_EQ(pane.ExitStatus(), 0);
  const std::string log = dir_.Read("s.csv");
  EXPECT_EQ(log.rfind("time_utc,frequency_hz,mode,filter_hz,agc,vfo,raw_last,raw_lowest,"
                      "raw_highest,db_shown,memory,dbm,s_units\n", 0), 0u) << log;
  EXPECT_NE(log.find(",1390000,AM,8000,MEDIUM,A,"), std::string::npos) << log;
  EXPECT_NE(log.find(",,-100.0,S4\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("dbm,s_units\n2"), log.find("dbm,s_units\n")) << log;
}

TEST_F(StrengthTable, ABadTableEndsTheStartNamingItsLine) {
  dir_.Write("bad.cal", "100-30000 0 -120\n\n100-30000 0 -110\n");
  const std::string out = CommandOutput(
      "cd " + ShellQuote(dir_.path().string()) + " && " +
      ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-demo") +
      " --strength-table bad.cal </dev/null 2>&1; echo status=$?");
  EXPECT_EQ(out,
            "korvanta-demo: strength table bad.cal: line 3: raw readings must rise within a "
            "range (line 1 has the same or higher)\nstatus=1\n");
  const std::string missing = CommandOutput(
      "cd " + ShellQuote(dir_.path().string()) + " && " +
      ShellQuote(std::string(KORVANTA_BIN_DIR) + "/korvanta-demo") +
      " --strength-table none.cal </dev/null 2>&1; echo status=$?");
  EXPECT_EQ(missing,
            "korvanta-demo: cannot read the strength table none.cal: No such file or directory\n"
            "status=1\n");
}

}  // namespace
}  // namespace korvanta::testing
