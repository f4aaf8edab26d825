// The logbook's W key in a whole run: only with a logbook, and then one
// reception appended, filled from the receiver and the schedule, with the
// operator's report (asked again until it is one) and remarks.
#include <algorithm>
#include <string>

#include "desk_fixture.h"

namespace korvanta::testing {
namespace {

class LogbookKey : public DeskTest {
 protected:
  void UseLogbook() {
    rig.program.desk.logbook = &book;
    rig.program.desk.logbook_header_due = true;
  }
  FakeAppendFile book;
};

TEST_F(LogbookKey, WithoutALogbookWIsAnUnassignedKey) {
  UseSchedule();
  std::string said;
  rig.terminal.Key("W", 2000);
  rig.terminal.Do([&] { said = rig.Trimmed(7); }, 300);
  Run();
  EXPECT_EQ(said, "  That isn't one of the choices.");
  EXPECT_EQ(book.appends(), 0);
}

TEST_F(LogbookKey, OneReceptionFilledFromTheReceiverAndTheSchedule) {
  UseSchedule();
  UseLogbook();
  std::string asked, asked_again, remarks_asked, redo, told, strip_back, panel_back;
  rig.terminal.Key("w", 2000);
  rig.terminal.Do([&] { asked = rig.Trimmed(7); }, 300);
  rig.terminal.Type("66");  // not a report: asked again
  rig.terminal.Do([&] { asked_again = rig.Trimmed(7); }, 300);
  rig.terminal.Type("45444");
  rig.terminal.Do([&] { remarks_asked = rig.Trimmed(7); }, 300);
  // A comma outside quotes is refused as every typed answer refuses it.
  rig.terminal.Type("weak, fading");
  rig.terminal.Do([&] {
    for (int row = 7; row <= 10; ++row) redo += rig.Trimmed(row) + "|";
  }, 300);
  rig.terminal.Type("said \"KBC\" twice");
  rig.terminal.Do([&] { told = rig.Trimmed(7); }, 1000);
  rig.terminal.Do([&] {
    strip_back = rig.Row(20);
    panel_back = rig.Trimmed(9);
  }, 3000);
  Run();
  EXPECT_EQ(asked, " SINPO or SIO ?");
  EXPECT_EQ(asked_again, " SINPO or SIO ?");
  EXPECT_EQ(remarks_asked, " Remarks ?");
  EXPECT_NE(redo.find("|Redo from start"), std::string::npos) << redo;
  EXPECT_EQ(told, "  Logged: 1390.000 kHz 2024-01-01 1229 UTC Radio Fixture.");
  // A typed entry, so the whole panel comes back, the strip with it.
  EXPECT_EQ(strip_back.substr(0, 34), "     1390 0000-2400 Radio Fixture ");
  EXPECT_EQ(panel_back, kRow9Default);
  ASSERT_EQ(book.appends(), 1);
  const std::string& text = book.text();
  const std::string header =
      "utc,dial_hz,corrected_hz,mode,filter_hz,agc,raw,db,dbm,s_units,memory,station,language,"
      "target,site,report,remarks\r\n";
  ASSERT_EQ(text.rfind(header, 0), 0u) << text;
  const std::string line = text.substr(header.size());
  // Noted when W was pressed, at 12:29 of the fixture's Monday.
  EXPECT_EQ(line.rfind("2024-01-01T12:29:", 0), 0u) << line;
  // The simulator's 1.39 MHz station reads 20033 at this poll (its noise is
  // seeded: which draw depends on how many polls came before W, so on how
  // long the start-up took): 20 log10(20033) = 86.03,
  // the panel's figure |86.03 - 5| = 81.0; the built-in scale's 86.03 - 127
  // dBm = -41.0, 32 dB over S9's -73 dBm.
  EXPECT_EQ(line.substr(24, 61), ",1390000,1390000,AM,8000,MEDIUM,20033,81.0,-41.0,S9+32,,Radio") << line;
  EXPECT_EQ(line.substr(line.find(",,Radio")),
            ",,Radio Fixture,R,EEu,,45444,\"said \"\"KBC\"\" twice\"\r\n")
      << line;
}

}  // namespace
}  // namespace korvanta::testing
