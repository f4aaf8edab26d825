// The link against the simulated receiver: identification, the full resend
// and the signal-strength poll, with the screen read back cell by cell.
#include <gtest/gtest.h>

#include <string>

#include "base/run_time_error.h"
#include "link/commands.h"
#include "panel/identify_receiver.h"
#include "panel/strength_lines.h"
#include "link/strength_poll.h"
#include "state/tables.h"
#include "test_rig.h"

namespace korvanta {
namespace {

using testing::Hex;
using testing::TestRig;

// These tests drive the link to a simulated receiver and check the bytes sent, the time passed on
// the rig's clock and the screen. The identification tests start from a link that is merely open
// and vary what the receiver answers or whether the port works. The poll tests need more: the
// receiver must be identified, then given a full set of settings, and the screen and both byte
// queues emptied, so that what they find comes from the poll alone.
sim::DeviceOptions Identifying(std::string id) {
  sim::DeviceOptions options;
  options.identification = std::move(id);
  return options;
}

// Opening the link here is the first of the two opens that the reopening test counts.
struct Rig : TestRig {
  explicit Rig(sim::DeviceOptions options = {}) : TestRig(std::move(options)) {
    program.link.Open();
  }
};

TEST(IdentifyReceiver, FourBytesAreNotAReceiver) {
  Rig rig(Identifying("VER\r"));
  rig.console.PlaceCursor(3, 1);
  rig.console.WriteText("old screen", Ending::LineEnd);
  IdentifyReceiver(rig.program);
  EXPECT_FALSE(rig.program.link.ReceiverKnown());
  EXPECT_TRUE(rig.program.fallback_armed);
  EXPECT_EQ(rig.Trimmed(3), "");  // the screen was cleared
  EXPECT_EQ(rig.Trimmed(7), std::string(" ") + kNoRadioMessage);
  EXPECT_EQ(rig.port.written(), "?\r");  // sent once for all ten delays
  // Ten delays of 25 ms, the first one waiting 20 ms more for the line to
  // fall quiet after an answer that is not a version line, then the
  // two-second pause (36 ticks of 1/18.2 s).
  EXPECT_GE(rig.clock.MonotonicMs(), 20 + 250 + 1970);
  EXPECT_LE(rig.clock.MonotonicMs(), 20 + 250 + 1990);
}

TEST(IdentifyReceiver, FiveBytesAreAReceiverKeptByteForByte) {
  Rig rig(Identifying("VER1\r"));
  IdentifyReceiver(rig.program);
  EXPECT_EQ(rig.program.link.receiver_id(), "VER1\r");
  EXPECT_TRUE(rig.program.fallback_armed);
  EXPECT_EQ(rig.Trimmed(7), "");
  EXPECT_EQ(rig.port.written(), "?\r");
  // The wait has to end when the answer is there; running through all ten delays would take 250 ms
  // by itself.
  EXPECT_LT(rig.clock.MonotonicMs(), 250);
}

TEST(IdentifyReceiver, RomVersionFromTheUsualAnswer) {
  Rig rig;
  IdentifyReceiver(rig.program);
  EXPECT_EQ(rig.program.link.receiver_id(), "VER 1066\r");
  // The last digit of 1066 plays no part: the result is 1.06, not 1.066.
  EXPECT_DOUBLE_EQ(rig.program.link.RomVersion(), 1.06);
}

TEST(IdentifyReceiver, BytesWaitingFromBeforeNeverLeadTheId) {
  Rig rig;
  // These leftovers are longer than five bytes and would pass for an answer, so they must be
  // dropped before the question goes out.
  rig.port.incoming() = "DSP START\rZ\rX\x01";
  IdentifyReceiver(rig.program);
  EXPECT_EQ(rig.program.link.receiver_id(), "VER 1066\r");
  EXPECT_EQ(rig.port.written(), "?\r");
}

TEST(IdentifyReceiver, VanishedAdapterIsReopenedFirst) {
  Rig rig;
  rig.port.unplugged = true;
  // A read that really fails puts the channel into its failed state, which is what makes the
  // identification reopen it.
  EXPECT_THROW(rig.program.link.WaitForBytes(0, 10), RunTimeError);
  ASSERT_TRUE(rig.program.link.ChannelFailed());
  rig.port.unplugged = false;  // plugged back in
  IdentifyReceiver(rig.program);
  EXPECT_EQ(rig.port.opens, 2);
  EXPECT_FALSE(rig.program.link.ChannelFailed());
  EXPECT_EQ(rig.program.link.receiver_id(), "VER 1066\r");
}

TEST(IdentifyReceiver, FailingReopenIsAFailureWithTheFallbackArmed) {
  Rig rig;
  rig.port.unplugged = true;
  EXPECT_THROW(rig.program.link.WaitForBytes(0, 10), RunTimeError);
  // Set only now because the rig's constructor has to open the port successfully first.
  rig.port.fail_open = true;
  try {
    IdentifyReceiver(rig.program);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorNumber::kFileNotFound);
  }
  EXPECT_TRUE(rig.program.fallback_armed);
  EXPECT_EQ(rig.port.written(), "");
}

TEST(SendAllSettings, DefaultSetUpIsThirtyOneBytes) {
  Rig rig;
  ApplyDefaultSettings(rig.program.live);
  // The sign is derived from the mode and the tuning words are computed from the live settings, so
  // this comes before the words.
  DeriveSidebandSign(rig.program.live);
  SendAllSettings(rig.program.link, rig.program.live, ComputeTuningWords(rig.program.live, rig.program.vfos));
  // 1.39 - 0.00125 = 1.38875 (stored 1.38874996), x 400 = 555.49998:
  // coarse 18555 (0x487B), fine 6824 (0x1AA8), BFO 33306 (0x821A).
  EXPECT_EQ(Hex(rig.port.written()),
            "57 21 0D 0D 4D 30 0D 0D 4E 48 7B 1A A8 82 1A 0D 0D "
            "56 7F 0F 0D 0D 41 7F 3F 0D 0D 47 32 0D 0D");
}

TEST(SendTuning, WorkedExampleOnTheWire) {
  Rig rig;
  LiveSettings& live = rig.program.live;
  live.mode_name = "USB";
  live.sideband_sign = 1;
  live.mode_offset = -0.00007f;
  live.frequency = 14.2f;
  live.step = 0.001f;
  SendTuning(rig.program.link, ComputeTuningWords(rig.program.live, rig.program.vfos));
  EXPECT_EQ(Hex(rig.port.written()), "4E 5C 80 08 1C 67 71 0D 0D");
}

// An identified receiver tuned to the 7.1 MHz station (strength 14000).
struct TunedRig : Rig {
  // The order matters: a silent or unknown receiver cannot be polled, and the settings sent here
  // tune the simulated device to the station. Clearing comes last, because the steps before it
  // write to the screen and the port.
  TunedRig() : Rig(Quiet()) {
    IdentifyReceiver(program);
    ApplyDefaultSettings(program.live);
    program.live.frequency = 7.1f;
    program.live.filter = 0;
    DeriveSidebandSign(program.live);
    SendAllSettings(program.link, program.live, ComputeTuningWords(program.live, program.vfos));
    console.ClearScreen();
    port.TakeWritten();
    port.incoming().clear();  // the "Z" CR answers to the second CRs
  }
  static sim::DeviceOptions Quiet() {
    sim::DeviceOptions options;
    // Without noise the strength is the same on each run, so the test can expect an exact figure
    // and bar length.
    options.noise = 0;
    return options;
  }
};

TEST(PollSignalStrength, LinesDrawnCellByCell) {
  TunedRig rig;
  rig.console.PlaceCursor(5, 1);
  // Filling the row with marks tells a cell that was cleared from one that was never touched; on
  // an empty screen both would look blank.
  rig.console.WriteText(std::string(80, '#'), Ending::None);
  rig.console.PlaceCursor(7, 1);
  rig.console.WriteText(std::string(80, '#'), Ending::None);
  rig.clock.SetTimeOfDay(13, 5, 9, 50);
  PollSignalStrength(rig.program);
  EXPECT_EQ(rig.port.written(), "X\r\r");
  // 20 log10(14000) = 82.92: 77.9 shown, 41.46 - 10 = 31 "=". Columns 2-61
  // are cleared, 1 and 62-80 keep what they had.
  EXPECT_EQ(rig.Row(7), "#  77.9  " + std::string(31, '=') + std::string(21, ' ') +
                            std::string(19, '#'));
  // Row 5 is not cleared: each item overwrites only its own cells.
  EXPECT_EQ(rig.Row(5), "#13:05:10##AM## 6000 ##VFO A###MEDIUM" + std::string(43, '#'));
  EXPECT_EQ(rig.console.screen().Row(), 7);
  EXPECT_EQ(rig.console.screen().Column(), 2);
}

TEST(PollSignalStrength, SilentReceiverAfterIdentificationTimesOut) {
  TunedRig rig;
  // Silenced only after the constructor, since identification needs an answer. The poll then fails
  // with a timeout and leaves row 7 undrawn.
  rig.port.device().options().silent = true;
  try {
    PollSignalStrength(rig.program);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.kind(), ErrorNumber::kDeviceTimeout);
  }
  EXPECT_EQ(rig.Trimmed(7), "");
}

TEST(PollSignalStrength, GarbageWithoutXDrawsNothing) {
  TunedRig rig;
  // With the device silent, the bytes put in by hand are all the poll can find. Their length, 7,
  // is given because a string built from the pointer alone would end at the zero byte.
  rig.port.device().options().silent = true;
  // A stale CR for the clean-up, then bytes without an "X".
  rig.port.incoming() = std::string("\r\x01\x02\x0d\x00\x59\x57", 7);
  PollSignalStrength(rig.program);
  EXPECT_EQ(rig.Trimmed(5), "");
  EXPECT_EQ(rig.Trimmed(7), "");
  // The useless bytes must be read to the end, or they would be waiting in front of the next
  // answer.
  EXPECT_EQ(rig.program.link.BytesWaiting(), 0u);
}

}  // namespace
}  // namespace korvanta
