/*
 * Puts the in-process program into its default state and turns screen rows and bytes into text for
 * assertions.
 */
#include "test_rig.h"

#include <cstdio>

#include "state/receiver_settings.h"
#include "state/tables.h"

namespace korvanta::testing {

void TestRig::UseDefaults() {
  ApplyDefaultSettings(program.live);
  program.live.tag = "A";
  StoreIntoVfoA(program.live, program.vfos);
  program.link.Open();
}

std::string TestRig::Trimmed(int row) const {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  // As unsigned char, a byte such as 0x80 prints as 80; a negative char would print as FFFFFF80.
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, "%02X", c);
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

}  // namespace korvanta::testing
