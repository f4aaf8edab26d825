// Reading the records of the settings file into the VFOs and the bank.
#include "state/settings_reader.h"

#include <optional>
#include <string>

#include "base/text_to_number.h"
#include "base/whole_number.h"
#include "base/run_time_error.h"
#include "state/settings_items.h"
#include "state/tables.h"
#include "state/frequency_hz.h"

namespace korvanta {
namespace {

// A number item into a single-precision field; too large a value raises
// overflow, which ends the reading.
bool ReadNumber(SettingsItemReader& items, float& field) {
  const std::optional<std::string> text = items.NumberItem();
  if (!text) return false;
  field = ToSingle(TextToNumber(*text));
  return true;
}

bool ReadText(SettingsItemReader& items, std::string& field) {
  std::optional<std::string> text = items.TextItem();
  if (!text) return false;
  field = std::move(*text);
  return true;
}

// The 13 items of one record; false when the file ends or a number fails
// before the record is complete.
bool ReadRecord(SettingsItemReader& items, ReceiverSettings& r) {
  try {
    return ReadNumber(items, r.frequency) && ReadText(items, r.tag) &&
           ReadNumber(items, r.line_level) && ReadNumber(items, r.volume) &&
           ReadNumber(items, r.mode_code) && ReadNumber(items, r.bfo_word) &&
           ReadText(items, r.mode_name) && ReadNumber(items, r.filter) &&
           ReadNumber(items, r.bfo_offset) && ReadText(items, r.agc_name) &&
           ReadNumber(items, r.agc_code) && ReadNumber(items, r.step) &&
           ReadNumber(items, r.mode_offset);
  } catch (const RunTimeError&) {
    return false;
  }
}

// A VFO that no record filled would load with step 0 and no mode; it gets
// the default set-up instead.
void FillWithDefaults(ReceiverSettings& vfo, const char* letter) {
  ApplyDefaultSettings(vfo);
  vfo.tag = letter;
}

}  // namespace

void ReadSettingsRecords(std::string_view bytes, LiveSettings& live, VfoBank& vfos,
                         MemoryBank& bank) {
  SettingsItemReader items(bytes);
  bool filled_a = false;
  bool filled_b = false;
  for (;;) {
    ReceiverSettings record;
    if (!ReadRecord(items, record)) break;
    // Every record passes through the live settings.
    static_cast<ReceiverSettings&>(live) = record;
    if (record.tag == "A" || record.tag == "B") KeepStoredFrequency(live);
    if (record.tag == "A") {
      StoreIntoVfoA(live, vfos);
      filled_a = true;
    } else if (record.tag == "B") {
      StoreIntoVfoB(live, vfos);
      filled_b = true;
    } else if (!bank.Full()) {
      bank.pointer = bank.count;
      ++bank.count;
      StoreEntry(bank, bank.pointer, live, " ");
    }
  }
  LoadVfoA(live, vfos);
  if (vfos.a.frequency == 0 && vfos.b.frequency > 0) {
    CopyBOntoA(vfos);
    filled_a = true;
    LoadVfoA(live, vfos);
  }
  if (!filled_b) FillWithDefaults(vfos.b, "B");
  if (!filled_a) {
    FillWithDefaults(vfos.a, "A");
    LoadVfoA(live, vfos);
  }
}

}  // namespace korvanta
