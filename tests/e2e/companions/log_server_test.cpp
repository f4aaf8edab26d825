// korvanta-log against a scripted server: a reading is noted only with the
// set-up it was taken at (read again when the receiver was retuned
// meanwhile), the server's own STRENGTH gives dBm and S-units, and what the
// server sends never reaches the terminal raw.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "companion_run.h"
#include "scripted_rig_server.h"
#include "temp_dir.h"

namespace korvanta::testing {
namespace {

// Each case starts a fresh scripted server, runs korvanta-log once against it in an empty
// directory, and checks the exit status, the start of standard error and the logbook text. A
// case's lie function answers only the request lines it wants to change and returns nullopt for
// the rest. Line turns a text into one newline-ended answer for those functions.
ScriptedAnswer Line(const std::string& text) { return {ScriptedAnswer::Kind::kBytes, text + "\n", 0}; }

const std::string kAm = "get_mode:;Mode: AM;Passband: 8000;RPRT 0";

// One run and its expected outcome. The error is compared only as a prefix, so an empty one
// accepts whatever standard error holds, while noted must match the row's remainder exactly.
struct Case {
  const char* name;
  // Copies of a std::function copy its captures, so cases that count requests hold the count in a
  // shared_ptr: each copy then advances the same counter.
  std::function<std::optional<ScriptedAnswer>(const std::string&)> lie;
  int status;
  std::string noted;  // the logbook line after its time; empty: no line
  std::string error;  // standard error's start
};

std::vector<Case> Cases() {
  return {
      // raw 5000: the panel's figure |20 log10 5000 - 5| = 69.0; STRENGTH -20
      // is -93 dBm, between S5 (-97) and S6 (-91).
      {"honest",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == ";\\get_mode") return Line(kAm);
         return std::nullopt;
       },
       0, ",9500000,9500000,AM,8000,,5000,69.0,-93.0,S5,,,,,,,\r\n", ""},
      {"retuned_once_read_again",
       [f = std::make_shared<int>(0)](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == ";\\get_mode") return Line(kAm);
         // Only the first frequency answer is 9500000, so the first attempt sees a change and the
         // next one agrees with itself; the row must carry 9510000 throughout.
         if (line == "f") return Line(++*f == 1 ? "9500000" : "9510000");
         return std::nullopt;
       },
       0, ",9510000,9510000,AM,8000,,5000,69.0,-93.0,S5,,,,,,,\r\n", ""},
      {"retuned_every_time",
       [f = std::make_shared<int>(0)](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == ";\\get_mode") return Line(kAm);
         // The answers alternate, so two successive frequency answers never match and no number of
         // attempts can settle.
         if (line == "f") return Line(++*f % 2 == 1 ? "9500000" : "9510000");
         return std::nullopt;
       },
       1, "", "korvanta-log: the receiver was retuned each time it was read; nothing noted\n"},
      {"mode_changed_between",
       [m = std::make_shared<int>(0)](const std::string& line) -> std::optional<ScriptedAnswer> {
         // The frequency stays put here; a changed mode and passband alone must count as retuning.
         if (line == ";\\get_mode") return Line(++*m % 2 == 1 ? kAm : "get_mode:;Mode: USB;Passband: 2400;RPRT 0");
         return std::nullopt;
       },
       1, "", "korvanta-log: the receiver was retuned each time it was read; nothing noted\n"},
      {"raw_outside_the_receivers_range",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == ";\\get_mode") return Line(kAm);
         // An unusable raw figure empties the raw and db fields only; dBm and S-units come from
         // STRENGTH and stay.
         if (line == "l RAWSTR") return Line("-16");
         return std::nullopt;
       },
       0, ",9500000,9500000,AM,8000,,,,-93.0,S5,,,,,,,\r\n", ""},
      {"no_strength_at_all",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == ";\\get_mode") return Line(kAm);
         // With an error reply to both level requests all four strength fields stay empty, yet the
         // reception is still noted.
         if (line == "l RAWSTR" || line == "l STRENGTH") return Line("RPRT -11");
         return std::nullopt;
       },
       0, ",9500000,9500000,AM,8000,,,,,,,,,,,,\r\n", ""},
      {"mode_the_receiver_lacks",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         if (line == ";\\get_mode") return Line("get_mode:;Mode: FM;Passband: 15000;RPRT 0");
         return std::nullopt;
       },
       1, "", "korvanta-log: the server's mode answer is not one the receiver has: \"get_mode:;Mode: FM;"},
      {"escape_sequence_in_the_mode",
       [](const std::string& line) -> std::optional<ScriptedAnswer> {
         // The three control bytes must come out as one "?" each, with the printable text between
         // them kept.
         if (line == ";\\get_mode") return Line("get_mode:;Mode: \x1B]0;owned\x07\x1B[2J;RPRT 0");
         return std::nullopt;
       },
       1, "", "korvanta-log: the server's mode answer is not one the receiver has: \"get_mode:;Mode: ?]0;owned??[2J"},
  };
}

TEST(LogThroughAServer, WhatIsNotedAndWhatIsRefused) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScriptedRigServer server(HonestRigExcept(9500000, c.lie));
    const Finished run =
        RunInDir(Program("korvanta-log", {"--host", std::to_string(server.port()), "--logbook", "book.csv"}),
                 dir.path());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
    for (const char ch : run.err) {
      // The cast matters: where char is signed, bytes from 0x80 up are negative and would wrongly
      // fail the test against 0x20.
      EXPECT_TRUE(ch == '\n' || (static_cast<unsigned char>(ch) >= 0x20 && ch != 0x7F)) << run.err;
    }
    const std::string book = dir.Read("book.csv");
    if (c.noted.empty()) {
      // A refusal must not leave even the header row behind.
      EXPECT_EQ(book, "");
      continue;
    }
    const std::string header =
        "utc,dial_hz,corrected_hz,mode,filter_hz,agc,raw,db,dbm,s_units,memory,station,language,target,site,"
        "report,remarks\r\n";
    ASSERT_EQ(book.rfind(header, 0), 0u) << book;
    // The 24 characters skipped are the time, which differs on each run. Comparing all the rest
    // also proves that just one row was written.
    EXPECT_EQ(book.substr(header.size() + 24), c.noted) << book;
  }
}

}  // namespace
}  // namespace korvanta::testing
