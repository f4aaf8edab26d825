// Look-ups in the fixed tables and the default set-up.
#include "state/tables.h"

#include <string>

#include "base/whole_number.h"
#include "base/run_time_error.h"

namespace korvanta {

// The match is exact, case included; an unknown name gives nullptr, which the caller must check.
const ModeRow* FindMode(std::string_view name) {
  for (const ModeRow& row : kModeTable) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

const ModeRow* FindModeByKey(char key) {
  for (const ModeRow& row : kModeTable) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// Sets sideband_sign too, which a file record does not carry.
void ApplyMode(LiveSettings& live, const ModeRow& mode) {
  live.mode_name = std::string(mode.name);
  // The code is stored as its character value, so USB's '1' becomes 49, not 1.
  live.mode_code = static_cast<float>(mode.code);
  live.bfo_offset = mode.bfo_offset;
  live.sideband_sign = mode.sideband_sign;
  live.mode_offset = mode.mode_offset;
}

void ApplyAgc(ReceiverSettings& settings, const AgcRow& agc) {
  settings.agc_name = std::string(agc.name);
  settings.agc_code = static_cast<float>(agc.code);
}

const AgcRow* FindAgcByKey(char key) {
  for (const AgcRow& row : kAgcTable) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

float FilterBandwidth(float filter_number) {
  const int index = WholeNumber(static_cast<double>(filter_number));
  // The negative test must come before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(kFilterTable.size())) {
    throw RunTimeError(ErrorNumber::kIllegalFunctionCall,
                       "filter number " + std::to_string(index) + " outside the filter table");
  }
  // Bandwidth falls from 6000 at number 0 to 300 at 32, but 33 gives 8000.
  return kFilterTable[static_cast<std::size_t>(index)];
}

void ApplyDefaultSettings(ReceiverSettings& settings) {
  settings.frequency = 1.39f;
  settings.line_level = 0;
  settings.volume = 48;
  // Character value of '0', AM's code in kModeTable; a change of default mode must keep code, name
  // and offsets in step.
  settings.mode_code = 48;
  settings.mode_name = "AM";
  settings.bfo_word = 33306;
  settings.filter = 33;
  settings.bfo_offset = 0;
  settings.agc_name = "MEDIUM";
  // Likewise '2', the code of MEDIUM in kAgcTable.
  settings.agc_code = 50;
  settings.step = 0.005f;
  settings.mode_offset = 0;
}

}  // namespace korvanta
