#pragma once
// Runs the whole program in-process until its script of keys is used up.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "panel/command_loop.h"
#include "test_rig.h"

namespace korvanta::testing {

// The panel's rows with the default set-up, worked out from the layout.
inline const std::string kRow9Default = " F)requency =  1.39000    Up/Down arrows";
inline const std::string kRow10Default = " S)tepsize  =   .005      Right arrow";
inline const std::string kRow11Default = " B)andwidth =  8000       Left arrow";
inline const std::string kRow12Default = " V)olume    =  48         Home/End  Esc to MUTE";
inline const std::string kRow15 = "           Del  Ins";
inline const std::string kRow17A = " Tab   Switch to VFO B    M)ode  C)W Pitch   A)GC";
inline const std::string kRow18A = " =     Copy VFO  A-->B    T)une  L)inelevel  Q)uit";
inline const std::string kRow17B = " Tab   Switch to VFO A    M)ode  C)W Pitch   A)GC";
inline const std::string kRow18B = " =     Copy VFO  B-->A    T)une  L)inelevel  Q)uit";

// The 31 bytes of the full resend for the default set-up (AM, 1.39 MHz,
// 5 kHz step, filter 33, BFO offset 0, volume 48, line level 0, MEDIUM).
inline const std::string kDefaultResend =
    "57 21 0D 0D 4D 30 0D 0D 4E 48 7B 1A A8 82 1A 0D 0D 56 7F 0F 0D 0D 41 7F 3F 0D 0D 47 32 0D 0D";

// Keys typed during a command are thrown away when it ends, so a key meant
// for the next command comes a little later.
inline constexpr std::int64_t kGap = 100;
inline constexpr std::int64_t kStartUp = 10000;

struct ProgramRun {
  std::optional<ProgramEnd> end;  // empty when the script ran out first
};

// A rig whose script ends the run when its keys are used up, its keys
// coming after start-up.
inline void ScriptAfterStartUp(TestRig& rig) {
  rig.terminal.set_end_when_exhausted(true);
  // Start-up takes a few seconds of the fake clock (calibration, the
  // messages and their pauses): the scripted keys come after it.
  rig.terminal.Do([] {}, kStartUp);
}

// The run's end, or nothing when the script ran out first.
inline std::optional<ProgramEnd> RunToTheEnd(TestRig& rig) {
  try {
    return RunProgram(rig.program);
  } catch (const ScriptEnded&) {
    return std::nullopt;
  }
}

class ProgramTest : public ::testing::Test {
 protected:
  explicit ProgramTest(sim::DeviceOptions options = {}) : rig(std::move(options)) {
    ScriptAfterStartUp(rig);
  }

  ProgramRun Run() { return ProgramRun{RunToTheEnd(rig)}; }

  TestRig rig;
};

inline sim::DeviceOptions Silent() {
  sim::DeviceOptions o;
  o.silent = true;
  return o;
}

}  // namespace korvanta::testing
