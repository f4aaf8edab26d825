// Reading the settings file's records from small fixture files.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "state/memory_bank.h"
#include "state/settings_reader.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// Feeds byte strings to ReadSettingsRecords and checks the live settings, the VFO pair and the
// memory bank it leaves behind. A record is thirteen items, whatever lines they stand on; the tag,
// its second item, sends it to VFO A, to VFO B or to the next memory. A VFO without a record is
// filled in at the end, and the live settings finish as a copy of VFO A. Fixed cases check exact
// results, and random bytes then check the rules that hold for any input.
const std::string kExampleA = "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
const std::string kExampleB = "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
// Three set-ups that differ in every field that matters here.
const std::string kUsbA = "14.2,\"A\",10,30,49,33000,\"USB\",12,0,\"FAST\",51,.001,-.00007\r\n";
const std::string kCwB = "7.05,\"B\",5,20,51,34000,\"CW\",27,600,\"SLOW\",49,.0001,0\r\n";
const std::string kBbc = "9.58,\"BBC\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";

// The frequency is text and goes in without quotes, so a case can put letters or an overflowing
// number there.
std::string MemoryLine(const std::string& name, const std::string& frequency = "9.58") {
  return frequency + ",\"" + name + "\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
}

// Each search starts again from the front until nothing is found, so the text to remove must not
// be empty: that would match for ever.
std::string Without(std::string text, const std::string& what) {
  for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
  return text;
}

struct State {
  LiveSettings live;
  VfoBank vfos;
  MemoryBank bank;
};

State Read(const std::string& bytes) {
  State s;
  s.live.tag = " ";  // as start-up leaves it
  ReadSettingsRecords(bytes, s.live, s.vfos, s.bank);
  return s;
}

// ApplyDefaultSettings leaves the tag as it is, so the tag has to be set here for a comparison
// with a whole VFO.
ReceiverSettings Defaults(const char* tag) {
  ReceiverSettings d;
  ApplyDefaultSettings(d);
  d.tag = tag;
  return d;
}

std::string Name(const State& s, int n) { return s.bank.entries[n].fields[MemoryField::kName]; }

struct Case {
  const char* name;
  std::string bytes;
  std::function<void(const State&)> check;
};

TEST(SettingsReader, FixtureFiles) {
  std::string hundred_twenty = kUsbA + kCwB;
  for (int i = 1; i <= 120; ++i) hundred_twenty += MemoryLine("M" + std::to_string(i));

  const std::vector<Case> cases = {
      {"the example file", kExampleA + kExampleB,
       [](const State& s) {
         EXPECT_EQ(s.vfos.a, Defaults("A"));
         EXPECT_EQ(s.vfos.b, Defaults("B"));
         // Memories are numbered from 1, so the count is one more than the memories read, and the
         // pointer is the number of the last one, or 0 with none.
         EXPECT_EQ(s.bank.count, 1);
         EXPECT_EQ(s.bank.pointer, 0);
       }},
      {"VFOs and a memory", kUsbA + kCwB + kBbc,
       [](const State& s) {
         EXPECT_FLOAT_EQ(s.vfos.a.frequency, 14.2f);
         EXPECT_FLOAT_EQ(s.vfos.a.mode_offset, -0.00007f);
         EXPECT_EQ(s.vfos.a.agc_name, "FAST");
         EXPECT_FLOAT_EQ(s.vfos.b.frequency, 7.05f);
         EXPECT_FLOAT_EQ(s.vfos.b.bfo_offset, 600);
         EXPECT_EQ(s.vfos.b.mode_name, "CW");
         ASSERT_EQ(s.bank.count, 2);
         EXPECT_EQ(s.bank.pointer, 1);
         const auto& f = s.bank.entries[1].fields;
         // A record has no item for the mark; a memory read from the file gets a blank.
         EXPECT_EQ(f[MemoryField::kMark], " ");
         EXPECT_EQ(f[MemoryField::kName], "BBC");
         EXPECT_EQ(f[MemoryField::kFrequency], " 9.58");
         EXPECT_EQ(f[MemoryField::kStep], " .005");
         // The live settings end as VFO A, whatever the last record was.
         EXPECT_EQ(static_cast<ReceiverSettings>(s.live), s.vfos.a);
         EXPECT_EQ(s.live.sideband_sign, 1.0f);
       }},
      {"12 items on a line take the 13th from the next line",
       Without(kUsbA, ",-.00007") + kCwB + kBbc,
       [](const State& s) {
         EXPECT_FLOAT_EQ(s.vfos.a.frequency, 14.2f);
         // A line end only ends an item, so the mode offset, still owed to A's record, is taken
         // from the start of B's line.
         EXPECT_FLOAT_EQ(s.vfos.a.mode_offset, 7.05f);
         // The shifted record: "B" read as a number, 5 as the tag.
         ASSERT_EQ(s.bank.count, 2);
         const auto& f = s.bank.entries[1].fields;
         EXPECT_EQ(f[MemoryField::kFrequency], " 0");
         EXPECT_EQ(f[MemoryField::kName], "5");
         EXPECT_EQ(f[MemoryField::kLineLevel], " 20");
         EXPECT_EQ(f[MemoryField::kModeCode], " 34000");
         // A number read of "CW" finds no digits and gives 0, while a text read of 27, one item
         // later, keeps the characters as they are, without the stored form's leading blank.
         EXPECT_EQ(f[MemoryField::kBfoWord], " 0");
         EXPECT_EQ(f[MemoryField::kModeName], "27");
         EXPECT_EQ(f[MemoryField::kFilter], " 600");
         EXPECT_EQ(f[MemoryField::kAgcName], "49");
         EXPECT_EQ(f[MemoryField::kAgcCode], " .0001");
         EXPECT_EQ(f[MemoryField::kStep], " 0");
         // This record is one item short in its turn and takes the 9.58 that opens the BBC line,
         // which leaves twelve items for the third.
         EXPECT_EQ(f[MemoryField::kModeOffset], " 9.58");
         // The third record runs out at the end of the file: no effect, and
         // no record filled B.
         EXPECT_EQ(s.vfos.b, Defaults("B"));
       }},
      {"line feeds alone run each line into the next",
       Without(kUsbA + kCwB, "\r"),
       [](const State& s) {
         EXPECT_FLOAT_EQ(s.vfos.a.frequency, 14.2f);
         // -.00007 and 7.05 make one item, read up to its second point.
         EXPECT_FLOAT_EQ(s.vfos.a.mode_offset, static_cast<float>(-0.000077));
         // B's line lost its first item to A's record; the twelve left do not fill a second one.
         EXPECT_EQ(s.vfos.b, Defaults("B"));
         EXPECT_EQ(s.bank.count, 1);
       }},
      {"CR LF and CR alone read alike", Without(kUsbA + kCwB, "\n"),
       [](const State& s) {
         EXPECT_FLOAT_EQ(s.vfos.a.mode_offset, -0.00007f);
         EXPECT_FLOAT_EQ(s.vfos.b.frequency, 7.05f);
       }},
      {"a last line without its line end", kUsbA + Without(kCwB, "\r\n"),
       [](const State& s) {
         // The end of the bytes closes the last item as a line end would. Had the record been
         // dropped, B would show the default 1.39.
         EXPECT_FLOAT_EQ(s.vfos.b.frequency, 7.05f);
         EXPECT_FLOAT_EQ(s.vfos.b.mode_offset, 0);
         EXPECT_FLOAT_EQ(s.vfos.b.step, 0.0001f);
       }},
      {"a quoted name with a comma", kUsbA + kCwB + MemoryLine("BBC, LONDON"),
       [](const State& s) {
         ASSERT_EQ(s.bank.count, 2);
         EXPECT_EQ(Name(s, 1), "BBC, LONDON");
         // Shows that the items after the name have not shifted: with the name split at its comma,
         // the volume would be the 0 that stands before 48.
         EXPECT_EQ(s.bank.entries[1].fields[MemoryField::kVolume], " 48");
       }},
      {"number items with letters",
       kUsbA + kCwB + MemoryLine("X", "9.58xyz") + MemoryLine("Y", "abc"),
       [](const State& s) {
         ASSERT_EQ(s.bank.count, 3);
         // The value is read up to the first letter, and a text with no leading digits counts as
         // 0; neither spoils the rest of the record.
         EXPECT_EQ(s.bank.entries[1].fields[MemoryField::kFrequency], " 9.58");
         EXPECT_EQ(s.bank.entries[2].fields[MemoryField::kFrequency], " 0");
         EXPECT_EQ(Name(s, 2), "Y");
       }},
      {"a number too large for single precision ends the reading",
       kUsbA + MemoryLine("ONE") + MemoryLine("HUGE", "1E+39") + kCwB + MemoryLine("TWO"),
       [](const State& s) {
         EXPECT_FLOAT_EQ(s.vfos.a.frequency, 14.2f);
         // 1E+39 is above the largest float, about 3.4E+38. ONE was complete before it and stays;
         // HUGE and all that follows are not loaded, so B falls back to the defaults.
         ASSERT_EQ(s.bank.count, 2);
         EXPECT_EQ(Name(s, 1), "ONE");
         EXPECT_EQ(s.vfos.b, Defaults("B"));
       }},
      {"an overflow later in a record", kUsbA + "9.58,\"X\",0,1E+39,48" + kCwB,
       [](const State& s) {
         // The overflow is in the fourth item, after the name X was read, yet no memory appears: a
         // record takes effect only when it is complete.
         EXPECT_EQ(s.bank.count, 1);
         EXPECT_EQ(s.vfos.b, Defaults("B"));
       }},
      {"120 memories load the first 99", hundred_twenty,
       [](const State& s) {
         // Numbers 1 to 99 are filled, which makes the count 100; M100 to M120 are left out.
         EXPECT_EQ(s.bank.count, 100);
         EXPECT_EQ(s.bank.pointer, 99);
         EXPECT_EQ(Name(s, 1), "M1");
         EXPECT_EQ(Name(s, 99), "M99");
       }},
      {"an empty file", "",
       [](const State& s) {
         EXPECT_EQ(s.vfos.a, Defaults("A"));
         EXPECT_EQ(s.vfos.b, Defaults("B"));
         EXPECT_EQ(static_cast<ReceiverSettings>(s.live), Defaults("A"));
         EXPECT_EQ(s.bank.count, 1);
         EXPECT_EQ(s.bank.pointer, 0);
       }},
      {"memories only: both VFOs get the defaults", kBbc,
       [](const State& s) {
         EXPECT_EQ(s.vfos.a, Defaults("A"));
         EXPECT_EQ(s.vfos.b, Defaults("B"));
         EXPECT_EQ(s.bank.count, 2);
       }},
      {"A at frequency 0 takes B", "0" + kUsbA.substr(4) + kCwB,
       [](const State& s) {
         // substr(4) cuts off "14.2", so the record opens with 0. A VFO A at frequency 0 counts as
         // empty and takes B's set-up, keeping its own tag.
         EXPECT_FLOAT_EQ(s.vfos.a.frequency, 7.05f);
         EXPECT_EQ(s.vfos.a.mode_name, "CW");
         EXPECT_EQ(s.vfos.a.tag, "A");
         EXPECT_EQ(s.vfos.active, 'A');
         EXPECT_EQ(s.live.tag, "A");
         EXPECT_FLOAT_EQ(s.live.frequency, 7.05f);
         // The sign follows the copied mode: CW gives -1.
         EXPECT_EQ(s.live.sideband_sign, -1.0f);
       }},
      {"B only: A takes B", kCwB,
       [](const State& s) {
         // An A without a record prefers B to the defaults, which it gets only when B has no
         // record either.
         EXPECT_FLOAT_EQ(s.vfos.a.frequency, 7.05f);
         EXPECT_FLOAT_EQ(s.vfos.b.frequency, 7.05f);
       }},
      {"tags are compared exactly; a later VFO record wins",
       kUsbA + kCwB + MemoryLine("a") + MemoryLine(" A") + MemoryLine("A", "3.3"),
       [](const State& s) {
         // "a" and " A" are ordinary names and become memories; only the exact "A" replaces VFO A,
         // here with 3.3.
         ASSERT_EQ(s.bank.count, 3);
         EXPECT_EQ(Name(s, 1), "a");
         EXPECT_EQ(Name(s, 2), " A");
         EXPECT_FLOAT_EQ(s.vfos.a.frequency, 3.3f);
       }},
      {"an unclosed quote runs to the end and leaves the record unfinished",
       kUsbA + kCwB + "9.58,\"OPEN,0,48,48,33306,\r\n",
       [](const State& s) {
         // All after the open quote is one text item, so the record ends with two items of
         // thirteen.
         EXPECT_EQ(s.bank.count, 1);
         EXPECT_FLOAT_EQ(s.vfos.b.frequency, 7.05f);
       }},
      {"a quote in the next record closes an open one", kUsbA + "9.58,\"OPEN,0\r\n" + kCwB,
       [](const State& s) {
         // The name runs to the quote before B; the items after it shift.
         ASSERT_EQ(s.bank.count, 2);
         EXPECT_EQ(Name(s, 1), "OPEN,0\r\n7.05,");
         EXPECT_EQ(s.bank.entries[1].fields[MemoryField::kLineLevel], " 0");  // B" read as a number
         // The shifted record is full with .0001 as its thirteenth item; the 0 left over starts
         // another that never fills, so nothing reaches B.
         EXPECT_EQ(s.vfos.b, Defaults("B"));
       }},
  };
  for (const Case& c : cases) {
    // The checks carry no case name of their own, so the trace adds it to each failure.
    SCOPED_TRACE(c.name);
    const State s = Read(c.bytes);
    // These two hold for every case, whatever the records were or where the reading stopped.
    EXPECT_EQ(s.vfos.active, 'A');
    EXPECT_EQ(s.live.tag, "A");
    c.check(s);
  }
}

TEST(SettingsReader, RandomBytesLeaveAUsableState) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    // Seeded with the loop's number, which the trace prints, so a failing input can be made again.
    std::mt19937 random(seed);
    // Mostly the characters that matter to the reader, some of any value.
    const std::string alphabet = "0123456789.,\"\r\n E-+AB";
    std::string bytes;
    const int length = static_cast<int>(random() % 2000);
    for (int i = 0; i < length; ++i) {
      const auto r = random();
      // The low two bits choose between any byte, one time in four, and the alphabet; the
      // character comes from the bits above the lowest eight, so the choice does not colour it.
      bytes += (r % 4 == 0) ? static_cast<char>(r >> 8) : alphabet[(r >> 8) % alphabet.size()];
    }
    SCOPED_TRACE(seed);
    const State s = Read(bytes);
    EXPECT_EQ(s.live.tag, "A");
    EXPECT_EQ(s.vfos.a.tag, "A");
    EXPECT_EQ(s.vfos.b.tag, "B");
    EXPECT_EQ(static_cast<ReceiverSettings>(s.live), s.vfos.a);
    EXPECT_GE(s.bank.count, 1);
    EXPECT_LE(s.bank.count, 100);
    // The relation between count and pointer must hold even when the bytes stop in the middle of a
    // record.
    EXPECT_EQ(s.bank.pointer, s.bank.count - 1);
  }
}

}  // namespace
}  // namespace korvanta
