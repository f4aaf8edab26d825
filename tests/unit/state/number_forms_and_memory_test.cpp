// The stored and file forms of numbers, and memory entries.
#include <gtest/gtest.h>

#include "state/memory_bank.h"
#include "state/receiver_settings.h"

namespace korvanta {
namespace {

// Checks the two text forms of a float, then sends one full set-up through a memory entry and
// back. FileNumberText and StoredNumberText are compared with literals; UsbSetUp then supplies the
// set-up that StoreEntry turns into texts and LoadEntry turns back. The reloaded set-up must
// compare equal, so the texts have to keep enough digits for the floats used here.
TEST(NumberForms, FileFormHasNoLeadingBlank) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{1.39f, "1.39"}, Case{0.1f, ".1"}, Case{30.0f, "30"},
                        Case{-0.00008f, "-.00008"}, Case{1e-7f, ".0000001"},
                        Case{1e-8f, "1E-08"}, Case{1.5e-8f, "1.5E-08"}, Case{1e7f, "1E+07"},
                        Case{0.0f, "0"}, Case{0.005f, ".005"}, Case{33306.0f, "33306"}}) {
    EXPECT_EQ(FileNumberText(c.value), c.text) << c.text;
  }
}

TEST(NumberForms, StoredFormKeepsTheSignPosition) {
  EXPECT_EQ(StoredNumberText(9.58f), " 9.58");
  EXPECT_EQ(StoredNumberText(0.0f), " 0");
  EXPECT_EQ(StoredNumberText(-0.00007f), "-.00007");
}

// No two fields share a value, so a field stored in or loaded from another one's place changes the
// result.
ReceiverSettings UsbSetUp() {
  ReceiverSettings s;
  s.frequency = 9.58f;
  s.tag = "BBC";
  s.line_level = 3;
  s.volume = 12.5f;
  s.mode_code = 49;
  s.bfo_word = 33500;
  s.mode_name = "USB";
  s.filter = 12;
  s.bfo_offset = 0;
  s.agc_name = "FAST";
  s.agc_code = 51;
  s.step = 0.001f;
  s.mode_offset = -0.00007f;
  return s;
}

TEST(MemoryEntry, HoldsTheFieldsAsStoredTextsInBankOrder) {
  MemoryBank bank;
  StoreEntry(bank, 1, UsbSetUp(), " ");
  const auto& f = bank.entries[1].fields;
  // The mark comes from the last argument of StoreEntry; the set-up has no such field.
  EXPECT_EQ(f[MemoryField::kMark], " ");
  EXPECT_EQ(f[MemoryField::kLineLevel], " 3");
  EXPECT_EQ(f[MemoryField::kVolume], " 12.5");
  EXPECT_EQ(f[MemoryField::kModeCode], " 49");
  EXPECT_EQ(f[MemoryField::kBfoWord], " 33500");
  EXPECT_EQ(f[MemoryField::kModeName], "USB");
  EXPECT_EQ(f[MemoryField::kFrequency], " 9.58");
  EXPECT_EQ(f[MemoryField::kFilter], " 12");
  EXPECT_EQ(f[MemoryField::kBfoOffset], " 0");
  EXPECT_EQ(f[MemoryField::kAgcName], "FAST");
  EXPECT_EQ(f[MemoryField::kAgcCode], " 51");
  EXPECT_EQ(f[MemoryField::kStep], " .001");
  EXPECT_EQ(f[MemoryField::kModeOffset], "-.00007");
  EXPECT_EQ(f[MemoryField::kName], "BBC");
}

TEST(MemoryEntry, LoadGivesBackTheSetUpAndTheMark) {
  MemoryBank bank;
  StoreEntry(bank, 7, UsbSetUp(), " ");
  // Changed after the store, so the "D" returned below can only have come from the entry.
  bank.entries[7].fields[MemoryField::kMark] = "D";
  LiveSettings live;
  live.sideband_sign = 0;
  EXPECT_EQ(LoadEntry(bank, 7, live), "D");
  EXPECT_EQ(static_cast<ReceiverSettings>(live), UsbSetUp());
  EXPECT_FLOAT_EQ(live.mode_offset, -0.00007f);
  // None of the entry's texts holds the sign; it follows from the loaded mode name, and USB gives
  // 1.
  DeriveSidebandSign(live);
  EXPECT_EQ(live.sideband_sign, 1.0f);
}

}  // namespace
}  // namespace korvanta
