#pragma once
// The command keys: letter commands first (compared upper-cased, whole), then
// single characters compared with the last character of the key text.
#include <array>
#include <string>
#include <string_view>

namespace korvanta {

struct Program;

// What the loop does after a command: a full redraw on the next pass, keep
// the screen once (the command rewrote its own line), or end the run.
enum class LoopStep { kFullRedraw, kKeepScreen, kQuit };

struct KeyCommand {
  std::string_view name;
  LoopStep (*run)(Program&);
};

struct LetterCommand {
  char letter;
  KeyCommand command;
};

struct CodeCommand {
  char code;  // compared with the last character of the key text
  KeyCommand command;
};

// The command for a key text, or nullptr for an unassigned key.
const KeyCommand* FindCommand(std::string_view key);

}  // namespace korvanta
