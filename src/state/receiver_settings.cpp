// The VFO pair and the number texts of stored fields.
#include "state/receiver_settings.h"

#include "base/number_text.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// A VFO record keeps everything but the tag; its tag is its letter.
void CopyIntoRecord(const LiveSettings& live, ReceiverSettings& record, const char* letter) {
  // The cast takes the stored part alone, exact Hz included; the sideband sign is left out because
  // it can be derived again from the mode name.
  record = static_cast<const ReceiverSettings&>(live);
  record.tag = letter;
}

void LoadRecord(const ReceiverSettings& record, LiveSettings& live, const char* letter) {
  // Assigns the base part only, so the sideband sign is still the old one until the caller runs
  // DeriveSidebandSign.
  static_cast<ReceiverSettings&>(live) = record;
  live.tag = letter;
}

}  // namespace

void StoreIntoVfoA(const LiveSettings& live, VfoBank& vfos) {
  CopyIntoRecord(live, vfos.a, "A");
  vfos.active = 'A';
}

void StoreIntoVfoB(const LiveSettings& live, VfoBank& vfos) {
  CopyIntoRecord(live, vfos.b, "B");
  vfos.active = 'B';
}

void StoreIntoActiveVfo(const LiveSettings& live, VfoBank& vfos) {
  if (vfos.active == 'A') {
    StoreIntoVfoA(live, vfos);
  } else {
    StoreIntoVfoB(live, vfos);
  }
}

// Replaces the live settings without saving them; SwitchToVfoA stores them into B first.
void LoadVfoA(LiveSettings& live, VfoBank& vfos) {
  LoadRecord(vfos.a, live, "A");
  vfos.active = 'A';
  DeriveSidebandSign(live);
}

void SwitchToVfoB(LiveSettings& live, VfoBank& vfos) {
  // Must come before the load, which overwrites the live settings. They go into A whichever VFO is
  // marked active.
  StoreIntoVfoA(live, vfos);
  LoadRecord(vfos.b, live, "B");
  vfos.active = 'B';
  DeriveSidebandSign(live);
}

void SwitchToVfoA(LiveSettings& live, VfoBank& vfos) {
  StoreIntoVfoB(live, vfos);
  LoadVfoA(live, vfos);
}

void CopyAOntoB(VfoBank& vfos) {
  vfos.b = vfos.a;
  // The whole-record copy brought A's letter along. The live settings are not touched by either
  // copy.
  vfos.b.tag = "B";
  vfos.active = 'A';
}

void CopyBOntoA(VfoBank& vfos) {
  vfos.a = vfos.b;
  vfos.a.tag = "A";
  vfos.active = 'B';
}

void DeriveSidebandSign(LiveSettings& live) {
  // FindMode gives null for a name it does not know, and the previous sign then stays.
  if (const ModeRow* row = FindMode(live.mode_name)) {
    live.sideband_sign = row->sideband_sign;
  }
}

std::string StoredNumberText(float value) { return NumberText(value); }

std::string FileNumberText(float value) {
  std::string text = NumberText(value);
  // Drops one leading blank, so " 63" becomes "63"; a negative number starts with its minus sign
  // and passes unchanged.
  if (!text.empty() && text.front() == ' ') {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace korvanta
