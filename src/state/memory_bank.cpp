// Memory entries: the live settings as texts, and back.
#include "state/memory_bank.h"

#include "base/number_text.h"
#include "base/text_to_number.h"
#include "base/whole_number.h"

namespace korvanta {
namespace {

float StoredNumber(const std::string& text) { return ToSingle(TextToNumber(text)); }

}  // namespace

void StoreEntry(MemoryBank& bank, int n, const ReceiverSettings& live, const std::string& mark) {
  auto& f = bank.entries.at(static_cast<std::size_t>(n)).fields;
  f[kMark] = mark;
  f[kLineLevel] = StoredNumberText(live.line_level);
  f[kVolume] = StoredNumberText(live.volume);
  f[kModeCode] = StoredNumberText(live.mode_code);
  f[kBfoWord] = StoredNumberText(live.bfo_word);
  f[kModeName] = live.mode_name;
  f[kFrequency] = StoredNumberText(live.frequency);
  f[kFilter] = StoredNumberText(live.filter);
  f[kBfoOffset] = StoredNumberText(live.bfo_offset);
  f[kAgcName] = live.agc_name;
  f[kAgcCode] = StoredNumberText(live.agc_code);
  f[kStep] = StoredNumberText(live.step);
  f[kModeOffset] = StoredNumberText(live.mode_offset);
  f[kName] = live.tag;
}

std::string LoadEntry(const MemoryBank& bank, int n, ReceiverSettings& live) {
  const auto& f = bank.entries.at(static_cast<std::size_t>(n)).fields;
  live.line_level = StoredNumber(f[kLineLevel]);
  live.volume = StoredNumber(f[kVolume]);
  live.mode_code = StoredNumber(f[kModeCode]);
  live.bfo_word = StoredNumber(f[kBfoWord]);
  live.mode_name = f[kModeName];
  live.frequency = StoredNumber(f[kFrequency]);
  live.filter = StoredNumber(f[kFilter]);
  live.bfo_offset = StoredNumber(f[kBfoOffset]);
  live.agc_name = f[kAgcName];
  live.agc_code = StoredNumber(f[kAgcCode]);
  live.step = StoredNumber(f[kStep]);
  live.mode_offset = StoredNumber(f[kModeOffset]);
  live.tag = f[kName];
  return f[kMark];
}

}  // namespace korvanta
