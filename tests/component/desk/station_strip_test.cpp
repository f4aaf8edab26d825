// The strip on the main panel: its rows for a fixed clock and file, when it
// is redrawn, and that it leaves the screen to a prompt or a screen of its
// own and comes back with the panel. Rows worked out column by column: the
// strip starts in column 2; kHz right-aligned in 8, a blank, the span, a
// blank, the station in 32, then a blank before each of days (5), ITU
// country (3), site (7), language (3) and target (5).
#include "desk_fixture.h"

#include <optional>
#include <string>
#include <utility>

#include "desk/schedule_messages.h"
#include "desk/schedule_source.h"

namespace korvanta::testing {
namespace {

const std::string kFixtureRow =
    "     1390 0000-2400 Radio Fixture" + Blanks(19) + Blanks(6) + " ROU " + Blanks(7) + " R   EEu  ";
const std::string kMondayNoonRow =
    "     1391 1200-1230 Monday noon" + Blanks(21) + " Mo    X   " + Blanks(7) + " E   Eu   ";
const std::string kBlankRow(80, ' ');

class StationStrip : public DeskTest {};

TEST_F(StationStrip, RowsForAFixedClockAndFile) {
  UseSchedule();
  Run();  // 12:29:10: both are on, the nearer first
  EXPECT_EQ(StripNow(), kFixtureRow + "\n" + kMondayNoonRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n");
  // The panel above is as without the strip.
  EXPECT_EQ(rig.Trimmed(9), kRow9Default);
  EXPECT_EQ(rig.Trimmed(18), kRow18A);
  EXPECT_EQ(rig.Trimmed(19), "");
  EXPECT_EQ(rig.Trimmed(24), "");
}

TEST_F(StationStrip, RedrawnWhenTheMinuteTurnsAndNotOnEachPoll) {
  UseSchedule();
  std::string marked, after_polls, next_minute;
  // A mark on the strip's blank row 22: a redraw would wipe it.
  rig.terminal.Do([&] {
    rig.console.screen().MoveCursor(22, 5);
    rig.console.screen().Put('#');
    rig.console.screen().MoveCursor(7, 2);
  });
  rig.terminal.Do([&] { after_polls = rig.Row(22); }, 30000);  // 12:29:40, many polls later
  rig.terminal.Do([&] { next_minute = StripNow(); }, 25000);   // 12:30:05
  Run();
  EXPECT_EQ(after_polls, "    #" + Blanks(75));
  // Monday noon has gone off the air at 12:30; the mark is gone with the redraw.
  EXPECT_EQ(next_minute, kFixtureRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n");
}

TEST_F(StationStrip, FollowsTheFrequencyAndTellsTheNextDue) {
  UseSchedule();
  std::string after_up;
  rig.terminal.Key(keys::kUp);  // 1.395 MHz: more than 2 kHz from both
  rig.terminal.Do([&] { after_up = rig.Row(20); }, 1000);
  rig.terminal.Key("F", kGap);
  rig.terminal.Type("7.1");
  Run();
  EXPECT_EQ(after_up, " No station in the schedule within 2 kHz." + Blanks(39));
  EXPECT_EQ(StripNow(), " None on the air now; next due Mo 1245 UTC:" + Blanks(37) + "\n" +
                            "     7100 1245-1300 Seven one" + Blanks(23) + Blanks(6) + " X   " +
                            Blanks(7) + " E   Eu   " +
                            "\n" + kBlankRow + "\n" + kBlankRow + "\n");
}

TEST_F(StationStrip, FollowsASweep) {
  UseSchedule();
  std::string sweeping;
  rig.terminal.Key(keys::kDown);  // 1.385 MHz
  rig.terminal.Key("T", kGap);
  rig.terminal.Key("U", 300);
  // The first step reaches 1.39 MHz, the next 1.395 MHz a second later.
  rig.terminal.Do([&] { sweeping = StripNow(); }, 500);
  rig.terminal.Key(" ", 300);
  Run();
  EXPECT_EQ(sweeping, kFixtureRow + "\n" + kMondayNoonRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n");
}

TEST_F(StationStrip, GoneUnderAPromptAListAndTheFilterScreenBackWithThePanel) {
  UseSchedule();
  std::string in_prompt, prompt_row, in_filter_screen, in_memory_list, back;
  rig.terminal.Key("F");
  rig.terminal.Do([&] {
    in_prompt = StripNow();
    prompt_row = rig.Trimmed(7);
  }, 500);
  rig.terminal.Key(keys::kEnter, 100);  // an empty answer changes nothing
  rig.terminal.Key("B", 1000);
  rig.terminal.Do([&] { in_filter_screen = StripNow(); }, 500);
  rig.terminal.Key(keys::kEsc, 100);
  rig.terminal.Key(keys::kDel, 1000);
  rig.terminal.Do([&] { in_memory_list = StripNow(); }, 200);
  rig.terminal.Key(keys::kEnter, 3000);
  rig.terminal.Do([&] { back = StripNow(); }, 3000);
  Run();
  EXPECT_EQ(prompt_row, " Enter Frequency in MHz ?");
  EXPECT_EQ(in_prompt, kBlankRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n");
  EXPECT_EQ(in_filter_screen.find("Radio Fixture"), std::string::npos) << in_filter_screen;
  EXPECT_EQ(in_memory_list.find("Radio Fixture"), std::string::npos) << in_memory_list;
  EXPECT_EQ(back, kFixtureRow + "\n" + kMondayNoonRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n");
}

TEST_F(StationStrip, TheSkippedLinesAreToldOnceAtStart) {
  rig.program.desk.start_message = " Schedule: 2 lines not read (the first is line 4).";
  UseSchedule();
  // Row 7 looked at every quarter second of the start.
  int seen = 0;
  for (std::int64_t at = 0; at < kStartUp; at += 250) {
    rig.terminal.DoAt([&] { seen += rig.Trimmed(7) == "  Schedule: 2 lines not read (the first is line 4)."; }, at);
  }
  Run();
  // It stands for its two seconds (a pause of 36 ticks of 1/18.2 s), until
  // the first poll's strength line takes the row.
  EXPECT_GE(seen, 7);
  EXPECT_LE(seen, 10);
  EXPECT_TRUE(rig.program.desk.start_message.empty());
  EXPECT_EQ(rig.Trimmed(7).find("Schedule"), std::string::npos);
}

// A schedule file that is replaced while the panel runs: the new season,
// then a file that cannot be read.
class ReplacedSchedule : public ScheduleSource {
 public:
  ReplacedSchedule(Schedule first, Schedule second)
      : current_(std::move(first)), second_(std::move(second)) {}
  const Schedule& schedule() const override { return current_; }
  std::optional<std::string> Refresh(std::int64_t) override {
    ++looks_;
    if (step_ == 1) {
      ++step_;
      current_ = second_;
      return ScheduleReloadedMessage(current_);
    }
    if (step_ == 3) {
      ++step_;
      return ScheduleNotReloadedMessage("it is not a regular file");
    }
    return std::nullopt;
  }
  // The file changes: the next look reads it.
  void Change() { ++step_; }
  int looks() const { return looks_; }

 private:
  Schedule current_, second_;
  int step_ = 0;
  int looks_ = 0;
};

TEST_F(StationStrip, ANewFileIsReadWithoutARestartAndItsCountTold) {
  ReplacedSchedule source(schedule,
                          ReadSchedule("1390;0000-2400;;ROU;New season;R;EEu;;1;;\n"
                                       "broken\n"
                                       "7100;0000-2400;;X;Seven;E;Eu;;1;;\n"));
  rig.program.desk.schedule = &source.schedule();
  rig.program.desk.schedule_source = &source;
  std::string before, told, after, not_told, kept;
  rig.terminal.Do([&] {
    before = StripNow();
    source.Change();
  }, 1000);
  rig.terminal.Do([&] {
    told = rig.Trimmed(7);
    after = StripNow();
  }, 1000);
  rig.terminal.Do([&] { source.Change(); }, 2000);
  rig.terminal.Do([&] { not_told = rig.Trimmed(7); }, 1000);
  rig.terminal.Do([&] { kept = StripNow(); }, 3000);
  Run();
  EXPECT_EQ(before, kFixtureRow + "\n" + kMondayNoonRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n");
  EXPECT_EQ(told, "  Schedule reloaded: 2 lines read, 1 not read (line 2).");
  EXPECT_EQ(after, "     1390 0000-2400 New season" + Blanks(22) + Blanks(6) + " ROU " + Blanks(7) +
                       " R   EEu  \n" + kBlankRow + "\n" + kBlankRow + "\n" + kBlankRow + "\n");
  EXPECT_EQ(not_told, "  Schedule not reloaded: it is not a regular file.");
  // The schedule read last stays.
  EXPECT_EQ(kept.substr(0, 30), "     1390 0000-2400 New season");
  EXPECT_GT(source.looks(), 10);
}

TEST_F(StationStrip, ASweepIsNotHeldUpByAReload) {
  ReplacedSchedule source(schedule, ReadSchedule("1390;0000-2400;;ROU;New season;R;EEu;;1;;\n"));
  rig.program.desk.schedule = &source.schedule();
  rig.program.desk.schedule_source = &source;
  int looks_then = 0, looks_later = 0;
  std::string sweeping, told;
  rig.terminal.Key(keys::kDown);  // 1.385 MHz
  rig.terminal.Key("T", kGap);
  rig.terminal.Key("U", 300);
  rig.terminal.Do([&] {
    source.Change();
    looks_then = source.looks();
  }, 500);
  rig.terminal.Do([&] {
    looks_later = source.looks();
    sweeping = rig.Trimmed(7);
  }, 1500);
  rig.terminal.Key(" ", 0);  // ends the sweep
  rig.terminal.Do([&] { told = rig.Trimmed(7); }, 1500);
  Run();
  EXPECT_EQ(looks_later, looks_then);
  EXPECT_EQ(sweeping.find("Schedule"), std::string::npos) << sweeping;
  EXPECT_EQ(told, "  Schedule reloaded: 1 line read.");
}

}  // namespace
}  // namespace korvanta::testing
