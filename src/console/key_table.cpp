/*
 * Maps a key text to the command it runs and to whether the panel is redrawn afterwards. The
 * command loop looks a key up here, calls the function it finds, and for SkipRedraw sets the flag
 * that lets the next pass leave the screen alone. After FullRedraw the next pass clears the
 * screen, resends all settings if a receiver is known, and draws the panel.
 */
#include "console/key_table.h"

#include "console/adjustments.h"
#include "console/memory_commands.h"
#include "console/program.h"
#include "console/prompts.h"
#include "state/receiver_settings.h"
#include "state/settings_file.h"
#include "tune/auto_tune.h"

namespace korvanta {
namespace {

using A = AfterCommand;

void Quit(Program& p) { SaveSettingsFile(p); }
// The table calls its commands with the program alone, so these wrappers fix the direction of each
// step.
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

// The loop stores the live settings into the active VFO before it waits for a key, so the copy
// made here starts from current values.
void CopyVfo(Program& p) {
  if (p.vfos.active == 'A') {
    CopyAOntoB(p.vfos);
  } else {
    CopyBOntoA(p.vfos);
  }
}

// Letters are stored in upper case, as the lookup raises the typed key before comparing. The array
// size is repeated in the accessor's return type, so a new entry changes both.
constexpr std::array<LetterCommand, 11> kLetters{{
    {'A', {"choose AGC", ChooseAgc, A::FullRedraw}},
    {'B', {"choose filter", ChooseFilter, A::FullRedraw}},
    {'C', {"enter BFO offset", EnterBfo, A::FullRedraw}},
    {'F', {"enter frequency", EnterFrequency, A::FullRedraw}},
    {'G', {"get memory", GetMemory, A::FullRedraw}},
    {'L', {"enter line level", EnterLineLevel, A::FullRedraw}},
    {'M', {"choose mode", ChooseMode, A::FullRedraw}},
    {'Q', {"quit", Quit, A::FullRedraw}},
    {'S', {"enter step", EnterStep, A::FullRedraw}},
    {'T', {"automatic tuning", AutoTune, A::FullRedraw}},
    {'V', {"enter volume", EnterVolume, A::FullRedraw}},
}};

// Scan codes of the PC keyboard; an ordinary key with the same character
// code acts the same ("H" is Up).
constexpr std::array<CodeCommand, 13> kCodes{{
    {80, {"frequency down", FrequencyDown, A::SkipRedraw}},  // Down
    {72, {"frequency up", FrequencyUp, A::SkipRedraw}},      // Up
    {77, {"next step", NextStep, A::SkipRedraw}},            // Right
    {75, {"next filter", NextFilter, A::SkipRedraw}},        // Left
    {73, {"next memory", BrowseForward, A::SkipRedraw}},     // PgUp
    {81, {"previous memory", BrowseBack, A::SkipRedraw}},    // PgDn
    {82, {"add memory", AddMemory, A::FullRedraw}},          // Ins
    {83, {"delete memory", DeleteMemory, A::FullRedraw}},    // Del
    {27, {"mute", ToggleMute, A::SkipRedraw}},               // Esc
    {71, {"volume up", VolumeUp, A::SkipRedraw}},            // Home
    {79, {"volume down", VolumeDown, A::SkipRedraw}},        // End
    {9, {"switch VFO", SwitchVfo, A::FullRedraw}},           // Tab
    {'=', {"copy VFO", CopyVfo, A::FullRedraw}},
}};

// Only a to z change, whatever the locale.
char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const std::array<LetterCommand, 11>& LetterCommands() { return kLetters; }
const std::array<CodeCommand, 13>& CodeCommands() { return kCodes; }

// Returns null for an empty or unassigned key; otherwise the pointer refers to a constant table
// and stays valid for the whole run.
const KeyCommand* FindCommand(std::string_view key) {
  if (key.empty()) return nullptr;
  // Only one-character keys may match letters. The Right key is a zero and 77, the code of "M";
  // without this test it would choose the mode instead of the next step.
  if (key.size() == 1) {
    for (const auto& entry : kLetters) {
      if (UpperCase(key[0]) == entry.letter) return &entry.command;
    }
  }
  // For an ordinary key this is the character itself, for a special key the scan code. Case is not
  // raised here, so "P" (80) acts as Down but "p" finds nothing.
  const char last = key.back();
  for (const auto& entry : kCodes) {
    if (last == entry.code) return &entry.command;
  }
  return nullptr;
}

}  // namespace korvanta
