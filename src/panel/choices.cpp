// A and M: the one-key choices of the AGC speed and the mode.
#include "panel/choices.h"

#include <string>

#include "panel/program.h"
#include "screen/prompt_input.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// The letter of a choice key, or 0 for a key that is not one letter.
char ChoiceLetter(const std::string& key) {
  const std::string upper = UpperCasedKey(key);
  return upper.size() == 1 ? upper[0] : '\0';
}

}  // namespace

void ChooseAgc(Program& program) {
  Console& console = program.console;
  StartPromptLine(program);
  console.WriteText("AGC  S)low  M)edium  or F)ast: ", Ending::None);
  const char letter = ChoiceLetter(ReadChoiceKey(console, kPromptRow, kPromptColumn + 33));
  const AgcRow* agc = letter == '\0' ? nullptr : FindAgcByKey(letter);
  if (agc == nullptr) return;
  ApplyAgc(program.live, *agc);
}

void ChooseMode(Program& program) {
  Console& console = program.console;
  LiveSettings& live = program.live;
  StartPromptLine(program);
  console.WriteText("A)M  U)SB  L)SB  C)W  Currently in " + live.mode_name, Ending::LineEnd);
  const char letter = ChoiceLetter(ReadChoiceKey(console));
  const ModeRow* mode = letter == '\0' ? nullptr : FindModeByKey(letter);
  if (mode == nullptr) return;
  ApplyMode(live, *mode);
}

}  // namespace korvanta
