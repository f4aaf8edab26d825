// Memory entries: the live settings as texts, and back.
#include "state/memory_bank.h"

#include "base/number_text.h"
#include "base/text_to_number.h"
#include "base/whole_number.h"
#include "state/frequency_hz.h"

namespace korvanta {
namespace {

// Throws RunTimeError when the number is too large for a single, where NumberAnswer would turn it
// into an infinity.
float StoredNumber(const std::string& text) { return ToSingle(TextToNumber(text)); }

}  // namespace

void StoreEntry(MemoryBank& bank, int n, const ReceiverSettings& live, const std::string& mark) {
  // The index is n unchanged; a negative n becomes a huge size_t here.
  auto& f = bank.entries.at(static_cast<std::size_t>(n)).fields;
  f[MemoryField::kMark] = mark;
  f[MemoryField::kLineLevel] = StoredNumberText(live.line_level);
  f[MemoryField::kVolume] = StoredNumberText(live.volume);
  f[MemoryField::kModeCode] = StoredNumberText(live.mode_code);
  f[MemoryField::kBfoWord] = StoredNumberText(live.bfo_word);
  f[MemoryField::kModeName] = live.mode_name;
  // Only the single is stored, not live.exact, so Hz set by a program must be worked out again
  // from this text on loading.
  f[MemoryField::kFrequency] = StoredNumberText(live.frequency);
  f[MemoryField::kFilter] = StoredNumberText(live.filter);
  f[MemoryField::kBfoOffset] = StoredNumberText(live.bfo_offset);
  f[MemoryField::kAgcName] = live.agc_name;
  f[MemoryField::kAgcCode] = StoredNumberText(live.agc_code);
  f[MemoryField::kStep] = StoredNumberText(live.step);
  f[MemoryField::kModeOffset] = StoredNumberText(live.mode_offset);
  f[MemoryField::kName] = live.tag;
}

std::string LoadEntry(const MemoryBank& bank, int n, ReceiverSettings& live) {
  const auto& f = bank.entries.at(static_cast<std::size_t>(n)).fields;
  live.line_level = StoredNumber(f[MemoryField::kLineLevel]);
  live.volume = StoredNumber(f[MemoryField::kVolume]);
  live.mode_code = StoredNumber(f[MemoryField::kModeCode]);
  live.bfo_word = StoredNumber(f[MemoryField::kBfoWord]);
  live.mode_name = f[MemoryField::kModeName];
  live.frequency = StoredNumber(f[MemoryField::kFrequency]);
  live.filter = StoredNumber(f[MemoryField::kFilter]);
  live.bfo_offset = StoredNumber(f[MemoryField::kBfoOffset]);
  live.agc_name = f[MemoryField::kAgcName];
  live.agc_code = StoredNumber(f[MemoryField::kAgcCode]);
  live.step = StoredNumber(f[MemoryField::kStep]);
  live.mode_offset = StoredNumber(f[MemoryField::kModeOffset]);
  live.tag = f[MemoryField::kName];
  // Must come before KeepStoredFrequency, which leaves exact untouched for a frequency on its
  // grid: an old value with the same frequency would still count in ExactHz.
  live.exact.reset();  // a memory holds the frequency as its text gives it
  // Needs both frequency and step loaded. With step 0.005, a stored 14.0523 snaps to 14.05, so
  // 14052300 Hz is kept as exact; a stored 14.05 leaves exact empty.
  KeepStoredFrequency(live);
  // The mark goes back to the caller because live has no part in it, just as StoreEntry takes it
  // separately.
  return f[MemoryField::kMark];
}

}  // namespace korvanta
