#include "panel/auto_tune.h"

#include <string>

#include "panel/adjustments.h"
#include "panel/listeners_desk.h"
#include "panel/memory_commands.h"
#include "panel/program.h"
#include "panel/strength_lines.h"
#include "screen/prompt_input.h"

namespace korvanta {
namespace {

// Steps once a second until a key other than R or r is read. A key pressed
// during the pause ends it and is read at the top of the next pass; another
// program's set ends it too, and is carried out at the command wait.
void Sweep(Program& program, int direction) {
  Console& console = program.console;
  const FlagUp sweeping(program.remote.sweeping);
  const auto set_held = [&] { return program.remote.SetEndsSweep(); };
  for (;;) {
    if (set_held()) return;
    const std::string key = console.ReadKeyNow();
    if (key == "R" || key == "r") {
      direction = -direction;
    } else if (!key.empty()) {
      return;
    }
    StepFrequency(program, direction);
    // The panel stays up while it sweeps: the strip follows the frequency.
    UpdateStationStrip(program);
    // With the signal log on, each step gets its line, of its own readings.
    PollForSignalLog(program);
    console.Pause(1, set_held);
  }
}

}  // namespace

void AutoTune(Program& program) {
  Console& console = program.console;
  StartPromptLine(program);
  console.WriteText("Tune  U)p  D)own or M)emory: ", Ending::None);
  const std::string choice =
      UpperCasedKey(ReadChoiceKey(console, kPromptRow, kPromptColumn + 33));
  if (choice != "U" && choice != "D" && choice != "M") return;
  if (choice == "M") {
    TuneToMemory(program);
    return;
  }
  const int direction = choice == "D" ? -1 : +1;
  console.PlaceCursor(kPromptRow, kPromptColumn);
  console.WriteText("Press R to Reverse, Any Other Key To Stop Tuning.", Ending::LineEnd);
  Sweep(program, direction);
}

}  // namespace korvanta
