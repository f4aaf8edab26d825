// One record of the settings file, byte for byte.
#include <gtest/gtest.h>

#include "state/settings_text.h"
#include "state/tables.h"

namespace korvanta {
namespace {

// Compares RecordText with whole literal lines: thirteen items in a fixed order, closed by CR LF.
// Numbers stand without a leading blank.
TEST(SettingsWriter, DefaultVfoRecords) {
  ReceiverSettings s;
  ApplyDefaultSettings(s);
  s.tag = "A";
  EXPECT_EQ(RecordText(s), "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
  s.tag = "B";
  EXPECT_EQ(RecordText(s), "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n");
}

TEST(SettingsWriter, NegativeNumbersAndTextsWrittenUnchanged) {
  ReceiverSettings s;
  s.frequency = 14.2f;
  s.tag = "BBC, LONDON";
  s.line_level = 12.5f;
  s.volume = 63;
  s.mode_code = 49;
  s.bfo_word = 32000;
  s.mode_name = "USB";
  s.filter = 0;
  s.bfo_offset = 0;
  s.agc_name = "FAST";
  s.agc_code = 51;
  s.step = 0.00001f;
  s.mode_offset = -0.00007f;
  // The quotes keep the comma in the name from ending the item, and .00001 is still written
  // without an exponent.
  EXPECT_EQ(RecordText(s),
            "14.2,\"BBC, LONDON\",12.5,63,49,32000,\"USB\",0,0,\"FAST\",51,.00001,-.00007\r\n");
}

}  // namespace
}  // namespace korvanta
