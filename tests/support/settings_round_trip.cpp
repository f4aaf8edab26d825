/*
 * Reads the text into two VFO records and a memory bank, then joins their record texts in the
 * order A, B, memories.
 */
#include "settings_round_trip.h"

#include "state/memory_bank.h"
#include "state/receiver_settings.h"
#include "state/settings_reader.h"
#include "state/settings_text.h"

namespace korvanta::testing {

std::string RewrittenSettings(const std::string& file) {
  LiveSettings live;
  VfoBank vfos;
  MemoryBank bank;
  ReadSettingsRecords(file, live, vfos, bank);
  ReceiverSettings a = vfos.a;
  ReceiverSettings b = vfos.b;
  a.tag = "A";
  b.tag = "B";
  std::string out = RecordText(a) + RecordText(b);
  // Memories run from 1 to bank.count - 1, so a count of 1 adds none.
  for (int n = 1; n < bank.count; ++n) {
    ReceiverSettings memory;
    LoadEntry(bank, n, memory);
    out += RecordText(memory);
  }
  return out;
}

}  // namespace korvanta::testing
