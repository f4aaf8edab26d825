#include "panel/command_loop.h"

#include <optional>

#include "link/calibrate_delay.h"
#include "link/commands.h"
#include "panel/identify_receiver.h"
#include "panel/key_table.h"
#include "panel/listeners_desk.h"
#include "panel/logbook_key.h"
#include "panel/main_screen.h"
#include "panel/no_receiver_line.h"
#include "panel/program.h"
#include "panel/remote/carry_out.h"
#include "panel/remote/clients_view.h"
#include "panel/settings_file_commands.h"
#include "panel/strength_lines.h"
#include "state/receiver_settings.h"

namespace korvanta {
namespace {

constexpr int kErrorExitStatus = 1;
constexpr int kBreakExitStatus = 130;

void StartUp(Program& p) {
  // The general error handler is in force: the fallback is not armed yet.
  CalibrateDelay(p.link, p.console.clock());
  p.memories.count = 1;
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
  p.fallback_armed = false;
}

// Closes the serial line and clears the screen (the settings file is not held
// open, so there is no file to close).
ProgramEnd EndProgram(Program& p, int status = 0, std::string error_line = {}) {
  p.link.Close();
  p.console.ClearScreen();
  p.console.Show();
  return ProgramEnd{status, std::move(error_line), {}};
}

// Writes the number, draws the panel, ends the program.
ProgramEnd GeneralErrorHandler(Program& p, const RunTimeError& error) {
  Console& c = p.console;
  const std::string line = "korvanta: error " + std::to_string(error.number()) + " (" +
                           ErrorName(error.kind()) + "): " + error.what();
  try {
    c.WriteNumber(static_cast<float>(error.number()), Ending::LineEnd);
    DrawPanel(p);
  } catch (const RunTimeError&) {
    // The panel itself may be what failed (a damaged setting); end anyway.
  }
  return EndProgram(p, kErrorExitStatus, line);
}

// The error mode in force decides: the fallback once (the run goes on), then
// the end.
std::optional<ProgramEnd> HandleRunTimeError(Program& p, const RunTimeError& error) {
  if (!p.fallback_armed) return GeneralErrorHandler(p, error);
  LinkFallback(p);
  return std::nullopt;
}

// `frame` holds the paint of a full redraw until the first poll has drawn
// its lines, so the panel reaches the terminal whole, as one frame. The key,
// or nothing when the receiver's adapter came back by itself.
std::optional<std::string> WaitForCommandKey(Program& p, Console::PaintHold& frame) {
  Console& c = p.console;
  // Other programs' sets are carried out only here, between the commands.
  const FlagUp open(p.remote.at_command_wait);
  // What the command did is on the screen before the next poll goes out
  // (unless it waits for the poll's lines); every wait after that paints
  // first by itself.
  c.Show();
  TellDeskStartMessage(p);
  for (;;) {
    // What other programs set while the operator was busy goes out first.
    CarryOutHeldSets(p);
    UpdateStationStrip(p);
    UpdateClientsView(p);
    PollSignalStrength(p);
    if (frame.holding()) {
      frame.Release();
      c.Show();
    }
    p.panel_shown = true;
    std::string key = c.ReadKeyNow();
    if (!key.empty()) return key;
    // Without a receiver the poll returns at once: block until a key comes,
    // and, when the run watches for the receiver, while the line is lost look
    // once a second whether it is back.
    if (p.link.ReceiverKnown()) {
      AwaitSteppingProgramsSet(p);
      continue;
    }
    if (!p.watch_receiver || !p.link.ChannelFailed()) {
      c.WaitForKey(-1);
    } else if (!c.WaitForKey(kReplugCheckMs) && LineCameBack(p)) {
      return std::nullopt;
    }
  }
}

void UnassignedKey(Program& p) {
  if (!p.link.ReceiverKnown()) IdentifyReceiver(p);
  StartPromptLine(p);
  p.console.WriteText(" That isn't one of the choices.", Ending::LineEnd);
  p.console.Pause(1);
}

LoopStep Dispatch(Program& p, const std::string& key) {
  // A prompt, a list or a screen of its own may take the screen; the strip
  // comes back with the main panel.
  HideStationStrip(p);
  HideClientsView(p);
  // Asked for alone (--logbook); a key the panel leaves free in every state.
  // A typed entry as the others: the whole panel comes back after it.
  if (IsLogbookKey(p, key)) {
    LogReception(p);
    return LoopStep::kFullRedraw;
  }
  const KeyCommand* command = FindCommand(key);
  if (command == nullptr) {
    UnassignedKey(p);
    return LoopStep::kFullRedraw;
  }
  return command->run(p);
}

}  // namespace

LoopStep CommandLoopPass(Program& p, LoopStep redraw) {
  Console& c = p.console;
  // A full redraw clears the status and signal rows, which come back with the
  // next poll, and the resend's bytes wait for the line in between: the
  // terminal keeps the panel it shows until the new one is whole. The first
  // panel of a run is shown at once (there is none to keep).
  const bool full_redraw = redraw != LoopStep::kKeepScreen;
  Console::PaintHold frame(full_redraw && p.panel_shown ? &c : nullptr);
  if (full_redraw) RedrawAndResend(p);
  StoreIntoActiveVfo(p.live, p.vfos);
  ShowNoReceiverLine(p);
  c.PlaceCursor(kPromptRow, kPromptColumn);
  const std::optional<std::string> key = WaitForCommandKey(p, frame);
  if (!key) {
    // As after an unassigned key, without its message: the next pass
    // resends every setting to the receiver found.
    IdentifyReceiver(p);
    c.FlushKeyboard();
    return LoopStep::kFullRedraw;
  }
  const LoopStep step = Dispatch(p, *key);
  if (step != LoopStep::kQuit) c.FlushKeyboard();
  return step;
}

// The signal log's last interval is written however the run ends.
class SignalLogFinish {
 public:
  explicit SignalLogFinish(Program& p) : p_(p) {}
  ~SignalLogFinish() { FinishSignalLog(p_); }
  SignalLogFinish(const SignalLogFinish&) = delete;
  SignalLogFinish& operator=(const SignalLogFinish&) = delete;

 private:
  Program& p_;
};

ProgramEnd RunProgram(Program& p) {
  const SignalLogFinish finish_log(p);
  try {
    try {
      StartUp(p);
    } catch (const RunTimeError& error) {
      if (std::optional<ProgramEnd> end = HandleRunTimeError(p, error)) return *end;
    }
    // The RedrawFlag: what the last pass's command returned. A pass cut
    // short by a failure is followed by a full redraw, as at start-up.
    LoopStep redraw = LoopStep::kFullRedraw;
    for (;;) {
      try {
        redraw = CommandLoopPass(p, redraw);
        if (redraw == LoopStep::kQuit) return EndProgram(p);
        continue;
      } catch (const SettingsNotSaved& failure) {
        // Not an error of the run: the panel goes on as it was, and the
        // message says that Q tries again.
        ShowSaveFailure(p, failure);
        p.console.FlushKeyboard();
      } catch (const RunTimeError& error) {
        if (std::optional<ProgramEnd> end = HandleRunTimeError(p, error)) return *end;
      }
      redraw = LoopStep::kFullRedraw;
    }
  } catch (const BreakRequested&) {
    // "*Break*" is on the screen; the program ends at once, nothing saved.
    p.console.Show();
    p.link.Close();
    return ProgramEnd{kBreakExitStatus, {}, "*Break*"};
  } catch (const TerminalGone& gone) {
    return ProgramEnd{gone.status(), gone.what(), {}};
  }
}

}  // namespace korvanta
