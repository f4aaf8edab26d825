// What the receiver is and the state it is in: the answers that declare it
// and the reads a receive-only set has by nature.
#include "net/rig_commands.h"

#include <array>
#include <cstdio>
#include <string>

#include "net/dump_caps.h"
#include "net/dump_state.h"
#include "net/receiver_text.h"
#include "net/value_text.h"

namespace korvanta::net {
namespace {

Answer Values(std::initializer_list<std::string> values) { return Answer{kOk, values}; }

// get_info is one line, whatever the panel's text holds.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return text;
}

std::string RigInfoVfoLine(Vfo vfo, const RigControl& rig) {
  const VfoReading reading = rig.ReadVfo(vfo);
  const char* in_use = vfo == rig.ActiveVfo() ? "1" : "0";
  return "VFO=" + std::string(VfoName(vfo)) + " Freq=" + std::to_string(reading.frequency_hz) +
         " Mode=" + std::string(ModeName(reading.mode)) +
         " Width=" + std::to_string(reading.passband_hz) + " RX=" + in_use + " TX=" + in_use +
         "\n";
}

}  // namespace

// Receive only: never transmitting.
Answer GetPtt(const Request&, RigControl&) { return Values({"0"}); }

Answer GetInfo(const Request&, RigControl& rig) { return Values({OneLine(rig.InfoText())}); }

// Always on: a client that reads "off" refuses every command after it.
Answer GetPowerstat(const Request&, RigControl&) { return Values({"1"}); }

Answer GetLockMode(const Request&, RigControl&) { return Values({"0"}); }

// No VFO argument is required in front of commands (one is taken anyway).
Answer ChkVfo(const Request&, RigControl&) { return Values({"0"}); }

Answer DumpState(const Request&, RigControl& rig) {
  return Values({DumpStateText(rig.Facts())});
}

Answer DumpCaps(const Request&, RigControl& rig) { return Values({DumpCapsText(rig.Facts())}); }

// Both VFOs, then the lines rigctld adds, with the CRC-32 of all of them.
Answer GetRigInfo(const Request&, RigControl& rig) {
  std::string text = RigInfoVfoLine(Vfo::kA, rig) + RigInfoVfoLine(Vfo::kB, rig) +
                     "Split=0 SatMode=0\nRig=RX-320\nApp=KORVANTA\nVersion=20210506 1.0.0\n";
  std::array<char, 24> crc{};
  std::snprintf(crc.data(), crc.size(), "CRC=0x%08x\n", static_cast<unsigned>(Crc32(text)));
  return Values({text + crc.data() + "\n"});
}

Answer GetModes(const Request&, RigControl& rig) {
  return Values({ModeListText() + "\nBandwidths:\n" + BandwidthLines(rig.Facts())});
}

Answer Done(const Request&, RigControl&) { return Answer{kOk, {}}; }

Answer NotServed(const Request&, RigControl&) { return Answer{kNotAvailable, {}}; }

}  // namespace korvanta::net
