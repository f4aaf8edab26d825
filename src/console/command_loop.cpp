#include "console/command_loop.h"

#include "console/key_table.h"
#include "console/number_text.h"
#include "console/panel.h"
#include "console/program.h"
#include "link/commands.h"
#include "link/handshake.h"
#include "link/signal_poll.h"
#include "state/receiver_settings.h"
#include "state/settings_file.h"

namespace korvanta {
namespace {

constexpr int kErrorExitStatus = 1;
constexpr int kBreakExitStatus = 130;

const char* ErrorName(int number) {
  switch (number) {
    case kIllegalFunctionCall: return "illegal function call";
    case kOverflow: return "overflow";
    case kDivisionByZero: return "division by zero";
    case kDeviceTimeout: return "device timeout";
    case kFileNotFound: return "file not found";
    case kDeviceIoError: return "device I/O error";
    case kDiskFull: return "disk full";
    case kDeviceUnavailable: return "device unavailable";
    case kPathFileAccessError: return "path/file access error";
    default: return "run-time error";
  }
}

void StartUp(Program& p) {
  // The general error handler is in force: the fallback is not armed yet.
  CalibrateDelay(p.link, p.console.clock());
  p.memories.count = 1;
  p.redraw_flag = 'N';
  p.live.tag = " ";
  p.vfos.active = 'A';
  p.link.set_receiver_id("");
  ReadSettingsFile(p);
  p.link.Open();
  IdentifyReceiver(p);
}

// The receiver is taken as absent; the loop goes on from the top of a pass.
void LinkFallback(Program& p) {
  p.link.set_receiver_id("");
  p.link.DisarmFallback();
}

// The error mode in force decides: the fallback once, then the end.
void HandleRunTimeError(Program& p, const RunTimeError& error) {
  if (!p.link.fallback_armed()) GeneralErrorHandler(p, error);
  LinkFallback(p);
}

std::string WaitForCommandKey(Program& p) {
  Console& c = p.console;
  for (;;) {
    PollSignalStrength(p);
    std::string key = c.ReadKeyNow();
    if (!key.empty()) return key;
    // Without a receiver the poll returns at once: block until a key comes.
    if (!p.link.ReceiverKnown()) c.WaitForKey(-1);
  }
}

void UnassignedKey(Program& p) {
  if (!p.link.ReceiverKnown()) IdentifyReceiver(p);
  ClearPromptLine(p);
  p.console.PlaceCursor(kPromptRow, kPromptColumn);
  p.console.WriteText(" That isn't one of the choices.", Ending::LineEnd);
  p.console.Pause(1);
}

void Dispatch(Program& p, const std::string& key) {
  const KeyCommand* command = FindCommand(key);
  if (command == nullptr) {
    UnassignedKey(p);
    return;
  }
  command->run(p);
  if (command->after == AfterCommand::SkipRedraw) p.redraw_flag = 'Y';
}

}  // namespace

void CommandLoopPass(Program& p) {
  Console& c = p.console;
  if (p.redraw_flag == 'N') {
    c.ClearScreen();
    if (p.link.ReceiverKnown()) {
      const TuningWords words = ComputeTuningWords(p);
      SendAllSettings(p, words);
    }
    DrawPanel(p);
  } else {
    p.redraw_flag = 'N';
  }
  StoreIntoActiveVfo(p.live, p.vfos);
  c.PlaceCursor(kPromptRow, kPromptColumn);
  const std::string key = WaitForCommandKey(p);
  Dispatch(p, key);
  c.FlushKeyboard();
}

ProgramEnd RunProgram(Program& p) {
  try {
    try {
      StartUp(p);
    } catch (const RunTimeError& error) {
      HandleRunTimeError(p, error);
    }
    for (;;) {
      try {
        CommandLoopPass(p);
      } catch (const RunTimeError& error) {
        HandleRunTimeError(p, error);
      }
    }
  } catch (const ProgramEnd& end) {
    return end;
  } catch (const BreakRequested&) {
    // "*Break*" is on the screen; the program ends at once, nothing saved.
    p.console.Show();
    p.link.Close();
    return ProgramEnd{kBreakExitStatus, {}};
  }
}

void EndProgram(Program& p, int status, std::string error_line) {
  p.link.Close();
  p.console.ClearScreen();
  p.console.Show();
  throw ProgramEnd{status, std::move(error_line)};
}

void GeneralErrorHandler(Program& p, const RunTimeError& error) {
  Console& c = p.console;
  const std::string line = "korvanta: error " + std::to_string(error.number()) + " (" +
                           ErrorName(error.number()) + "): " + error.what();
  try {
    c.WriteNumber(static_cast<float>(error.number()), Ending::LineEnd);
    DrawPanel(p);
  } catch (const RunTimeError&) {
    // The panel itself may be what failed (a damaged setting); end anyway.
  }
  EndProgram(p, kErrorExitStatus, line);
}

}  // namespace korvanta
