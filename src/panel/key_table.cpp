/*
 * Turns the text of a pressed key into a command and tells the loop what to do after it. Dispatch
 * looks the key up with FindCommand and calls the entry's run; Then wraps a plain function and
 * supplies the LoopStep paired with it in the table, while Quit returns its own.
 */
#include "panel/key_table.h"

#include "base/ascii_upper.h"
#include "base/pc_keys.h"
#include "panel/adjustments.h"
#include "panel/memory_commands.h"
#include "panel/program.h"
#include "panel/choices.h"
#include "panel/filter_screen.h"
#include "panel/prompts.h"
#include "state/receiver_settings.h"
#include "panel/settings_file_commands.h"
#include "panel/auto_tune.h"

namespace korvanta {
namespace {

// A full redraw also resends the settings to a known receiver, which is how a command that only
// changes the live state, such as ChooseAgc, takes effect there. A kKeep command gets no such
// resend.
constexpr LoopStep kRedraw = LoopStep::kFullRedraw;
constexpr LoopStep kKeep = LoopStep::kKeepScreen;

// A command that only changes state, or rewrites its own line, and the step
// the loop takes after it.
template <void (*Command)(Program&), LoopStep step>
LoopStep Then(Program& p) {
  Command(p);
  return step;
}

LoopStep Quit(Program& p) {
  // Saved first: if this throws, kQuit is never returned, and for SettingsNotSaved RunProgram
  // keeps the panel running.
  SaveSettingsFile(p);
  return LoopStep::kQuit;
}

// The direction is fixed in small functions because Then accepts only a function taking just the
// Program.
void FrequencyDown(Program& p) { StepFrequency(p, -1); }
void FrequencyUp(Program& p) { StepFrequency(p, +1); }
void BrowseForward(Program& p) { BrowseMemory(p, +1); }
void BrowseBack(Program& p) { BrowseMemory(p, -1); }
void VolumeUp(Program& p) { StepVolume(p, +1); }
void VolumeDown(Program& p) { StepVolume(p, -1); }

void SwitchVfo(Program& p) {
  if (p.vfos.active == 'A') {
    SwitchToVfoB(p.live, p.vfos);
  } else {
    SwitchToVfoA(p.live, p.vfos);
  }
}

// Works on the stored VFOs, not the live settings; CommandLoopPass stores those into the active
// VFO before it waits for the key.
void CopyVfo(Program& p) {
  if (p.vfos.active == 'A') {
    CopyAOntoB(p.vfos);
  } else {
    CopyBOntoA(p.vfos);
  }
}

// Letters must be upper case here, since FindCommand upper-cases only the key. The array size must
// match the entries: a larger one would add an entry with letter 0 and a null run.
constexpr std::array<LetterCommand, 11> kLetters{{
    {'A', {"choose AGC", Then<ChooseAgc, kRedraw>}},
    {'B', {"choose filter", Then<ChooseFilter, kRedraw>}},
    {'C', {"enter BFO offset", Then<EnterBfo, kRedraw>}},
    {'F', {"enter frequency", Then<EnterFrequency, kRedraw>}},
    {'G', {"get memory", Then<GetMemory, kRedraw>}},
    {'L', {"enter line level", Then<EnterLineLevel, kRedraw>}},
    {'M', {"choose mode", Then<ChooseMode, kRedraw>}},
    {'Q', {"quit", Quit}},
    {'S', {"enter step", Then<EnterStep, kRedraw>}},
    {'T', {"automatic tuning", Then<AutoTune, kRedraw>}},
    {'V', {"enter volume", Then<EnterVolume, kRedraw>}},
}};

// Scan codes of the PC keyboard; an ordinary key with the same character
// code acts the same ("H" is Up).
constexpr std::array<CodeCommand, 13> kCodes{{
    {keys::kDownScan, {"frequency down", Then<FrequencyDown, kKeep>}},
    {keys::kUpScan, {"frequency up", Then<FrequencyUp, kKeep>}},
    {keys::kRightScan, {"next step", Then<NextStep, kKeep>}},
    {keys::kLeftScan, {"next filter", Then<NextFilter, kKeep>}},
    {keys::kPgUpScan, {"next memory", Then<BrowseForward, kKeep>}},
    {keys::kPgDnScan, {"previous memory", Then<BrowseBack, kKeep>}},
    {keys::kInsScan, {"add memory", Then<AddMemory, kRedraw>}},
    {keys::kDelScan, {"delete memory", Then<DeleteMemory, kRedraw>}},
    {keys::kEsc, {"mute", Then<ToggleMute, kKeep>}},
    {keys::kHomeScan, {"volume up", Then<VolumeUp, kKeep>}},
    {keys::kEndScan, {"volume down", Then<VolumeDown, kKeep>}},
    {keys::kTab, {"switch VFO", Then<SwitchVfo, kRedraw>}},
    {'=', {"copy VFO", Then<CopyVfo, kRedraw>}},
}};

}  // namespace

const KeyCommand* FindCommand(std::string_view key) {
  if (key.empty()) return nullptr;
  // Longer texts skip the letters because scan codes overlap them: Right is 77, the code of 'M',
  // so a lone M chooses the mode while a longer text ending in M is the arrow.
  if (key.size() == 1) {
    for (const auto& entry : kLetters) {
      if (AsciiUpper(key[0]) == entry.letter) return &entry.command;
    }
  }
  const char last = key.back();
  for (const auto& entry : kCodes) {
    if (last == entry.code) return &entry.command;
  }
  return nullptr;
}

}  // namespace korvanta
