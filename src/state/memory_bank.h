#pragma once
// Up to 99 named set-ups held as texts, numbered from 1.
#include <array>
#include <cstddef>
#include <string>

#include "state/receiver_settings.h"

namespace korvanta {

// The fields of a memory, in the settings file's order: the deletion mark,
// then the thirteen stored settings.
enum class MemoryField : std::size_t {
  kMark = 0,
  kLineLevel = 1,
  kVolume = 2,
  kModeCode = 3,
  kBfoWord = 4,
  kModeName = 5,
  kFrequency = 6,
  kFilter = 7,
  kBfoOffset = 8,
  kAgcName = 9,
  kAgcCode = 10,
  kStep = 11,
  kModeOffset = 12,
  kName = 13,
};

// The fields' texts, taken by name.
class MemoryFields {
 public:
  std::string& operator[](MemoryField field) { return texts_[static_cast<std::size_t>(field)]; }
  const std::string& operator[](MemoryField field) const {
    return texts_[static_cast<std::size_t>(field)];
  }

 private:
  std::array<std::string, 14> texts_;
};

struct MemoryEntry {
  MemoryFields fields;
};

struct MemoryBank {
  static constexpr int kLimit = 100;  // the count when 99 memories exist
  std::array<MemoryEntry, kLimit> entries;  // entry 0 is never used
  int count = 1;    // number the next memory gets; 1 means empty
  int pointer = 0;  // memory on the MEMORIES line

  bool Empty() const { return count == 1; }
  bool Full() const { return count >= kLimit; }
};

// Fields 1-13 take the live settings (stored number form; the tag becomes
// the name), field 0 the mark.
void StoreEntry(MemoryBank& bank, int n, const ReceiverSettings& live, const std::string& mark);
// The live settings take fields 1-13 (TextToNumber, rounded to single);
// returns the deletion mark.
std::string LoadEntry(const MemoryBank& bank, int n, ReceiverSettings& live);

}  // namespace korvanta
