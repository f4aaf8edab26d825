// The VFO pair, the sideband sign and the fixed tables.
#include <gtest/gtest.h>

#include "base/run_time_error.h"
#include "state/receiver_settings.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// Takes a VfoBank and a LiveSettings through stores, switches and copies, then checks the fixed
// tables. The live settings are a working copy: a switch stores them in the VFO being left, loads
// the other and derives the sideband sign from its mode name. The copies between VFOs take only
// the bank, so they leave the live settings alone, and each VFO keeps its own tag.
LiveSettings Sample(float frequency, const char* mode, float sign) {
  LiveSettings live;
  live.frequency = frequency;
  live.mode_name = mode;
  live.sideband_sign = sign;
  live.step = 0.001f;
  live.volume = 30;
  return live;
}

TEST(Vfo, TabTwiceBringsBackTheFirstVfoExactly) {
  VfoBank vfos;
  LiveSettings live = Sample(7.1f, "USB", 1);
  live.tag = "A";
  StoreIntoVfoA(live, vfos);
  vfos.b = Sample(9.58f, "AM", 0);
  vfos.b.tag = "B";
  live.volume = 12.5f;  // changed while A is active, not yet stored

  SwitchToVfoB(live, vfos);
  EXPECT_EQ(vfos.active, 'B');
  EXPECT_EQ(live.tag, "B");
  EXPECT_FLOAT_EQ(live.frequency, 9.58f);
  EXPECT_FLOAT_EQ(vfos.a.volume, 12.5f);  // the store is part of the switch

  SwitchToVfoA(live, vfos);
  EXPECT_EQ(vfos.active, 'A');
  EXPECT_EQ(live.tag, "A");
  EXPECT_FLOAT_EQ(live.frequency, 7.1f);
  EXPECT_FLOAT_EQ(live.volume, 12.5f);
  EXPECT_EQ(live.mode_name, "USB");
  EXPECT_EQ(live.sideband_sign, 1.0f);
  EXPECT_EQ(static_cast<ReceiverSettings>(live), vfos.a);
}

TEST(Vfo, CopyAOntoBThenTabShowsTheSameSetUpAsB) {
  VfoBank vfos;
  LiveSettings live = Sample(14.2f, "CW", -1);
  live.tag = "A";
  StoreIntoVfoA(live, vfos);
  CopyAOntoB(vfos);
  EXPECT_EQ(vfos.active, 'A');
  EXPECT_FLOAT_EQ(live.frequency, 14.2f);
  EXPECT_EQ(vfos.b.tag, "B");

  SwitchToVfoB(live, vfos);
  EXPECT_EQ(live.tag, "B");
  EXPECT_EQ(vfos.active, 'B');
  ReceiverSettings expected = vfos.a;
  // The comparison covers the tag, the one field in which B differs from A after the copy.
  expected.tag = "B";
  EXPECT_EQ(static_cast<ReceiverSettings>(live), expected);
}

TEST(Vfo, CopyBOntoAKeepsBActiveAndTheLiveSettings) {
  VfoBank vfos;
  vfos.a = Sample(1.0f, "AM", 0);
  vfos.a.tag = "A";
  LiveSettings live = Sample(5.0f, "LSB", -1);
  live.tag = "B";
  // No switch runs in this test; the store alone brings the live settings into B.
  StoreIntoVfoB(live, vfos);
  const LiveSettings before = live;
  CopyBOntoA(vfos);
  EXPECT_EQ(vfos.active, 'B');
  EXPECT_FLOAT_EQ(vfos.a.frequency, 5.0f);
  EXPECT_EQ(vfos.a.tag, "A");
  EXPECT_EQ(static_cast<ReceiverSettings>(live), static_cast<ReceiverSettings>(before));
}

TEST(Vfo, SwitchingDerivesTheSidebandSignFromTheModeName) {
  struct Case {
    const char* mode;
    float sign;
  };
  // The sign starts at 5 so that an unchanged sign shows.
  for (const Case& c : {Case{"USB", 1}, Case{"LSB", -1}, Case{"CW", -1}, Case{"AM", 0},
                        Case{"XX", 5}, Case{"", 5}}) {
    VfoBank vfos;
    vfos.b.mode_name = c.mode;
    LiveSettings live;
    live.sideband_sign = 5;
    SwitchToVfoB(live, vfos);
    EXPECT_EQ(live.sideband_sign, c.sign) << c.mode;
    live.sideband_sign = 5;
    // Set only after the switch to B, which stores the live settings into A and would overwrite a
    // name given earlier.
    vfos.a.mode_name = c.mode;
    LoadVfoA(live, vfos);
    EXPECT_EQ(live.sideband_sign, c.sign) << c.mode;
  }
}

TEST(Tables, FilterBandwidthRoundsHalvesToEvenAndRefusesNumbersOutsideTheTable) {
  EXPECT_EQ(FilterBandwidth(0), 6000);
  EXPECT_EQ(FilterBandwidth(2.5f), 5400);   // filter 2
  EXPECT_EQ(FilterBandwidth(3.5f), 4800);   // filter 4
  EXPECT_EQ(FilterBandwidth(32), 300);
  EXPECT_EQ(FilterBandwidth(33), 8000);
  EXPECT_EQ(FilterBandwidth(33.4f), 8000);
  EXPECT_EQ(FilterBandwidth(-0.5f), 6000);  // rounds to 0
  // The range is checked after rounding: 33.6 becomes 34 and -0.6 becomes -1, both outside 0 to
  // 33, while 33.4 and -0.5 above still round to a valid filter.
  for (float bad : {33.6f, 34.0f, -0.6f, -1.0f}) {
    try {
      FilterBandwidth(bad);
      // Reached only when the call returns without throwing.
      ADD_FAILURE() << bad;
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number(), 5) << bad;
    }
  }
}

TEST(Tables, LookUpsByNameAndKey) {
  // An assertion that stops the test, because the next line follows the pointer.
  ASSERT_NE(FindMode("USB"), nullptr);
  // The code is a character: '1' has the value 49, the mode_code that USB set-ups carry.
  EXPECT_EQ(FindMode("USB")->code, '1');
  EXPECT_EQ(FindMode("usb"), nullptr);
  EXPECT_EQ(FindModeByKey('C')->name, "CW");
  EXPECT_EQ(FindModeByKey('X'), nullptr);
  EXPECT_EQ(FindAgcByKey('F')->name, "FAST");
  EXPECT_EQ(FindAgcByKey('m'), nullptr);
}

TEST(Tables, DefaultsLeaveTheTagAlone) {
  ReceiverSettings s;
  s.tag = " ";
  ApplyDefaultSettings(s);
  // Fields not assigned below, such as line_level and bfo_offset, must still equal those of a
  // fresh ReceiverSettings.
  ReceiverSettings expected;
  expected.frequency = 1.39f;
  expected.tag = " ";
  expected.volume = 48;
  expected.mode_code = 48;
  expected.bfo_word = 33306;
  expected.mode_name = "AM";
  expected.filter = 33;
  expected.agc_name = "MEDIUM";
  expected.agc_code = 50;
  expected.step = 0.005f;
  EXPECT_EQ(s, expected);
}

}  // namespace
}  // namespace korvanta
