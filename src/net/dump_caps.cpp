/*
 * Writes the capability report as one string: fixed lines in Hamlib's layout, with the receiver's
 * figures and mode list set in between. The pieces that need formatting or sorting are made first,
 * then the large block is joined, then the step, filter and bandwidth lists and the Y/N lines are
 * appended. The order of the appends is the order of the report.
 */
#include "net/dump_caps.h"

#include <algorithm>
#include <cstdio>

#include "net/receiver_caps.h"
#include "net/receiver_text.h"

namespace korvanta::net {
namespace {

std::string Flag(std::string_view name, bool can) {
  return std::string(name) + ":\t" + (can ? "Y" : "N") + "\n";
}

// Gives one line per width in the order received and repeats the same mode list on each. It
// neither sorts nor drops duplicates, so a caller that needs that does it first.
std::string WidthList(const std::vector<int>& widths, const std::string& modes) {
  std::string text;
  for (const int hz : widths) text += "\t" + HzText(hz) + ":   \t" + modes + " \n";
  return text;
}

// A level's range as the caps list it: lowest..highest/step.
std::string LevelRange(std::string_view name, int highest, const std::string& step) {
  // LevelRange("IF", 2000, "1") gives "IF(0..2000/1)".
  return std::string(name) + "(0.." + std::to_string(highest) + "/" + step + ")";
}

}  // namespace

std::string DumpCapsText(const ReceiverFacts& facts) {
  char af_step[32];
  // AF runs from 0 to 1, so one volume step is 1/loudest: a loudest of 63 gives "0.015873".
  std::snprintf(af_step, sizeof af_step, "%.6f", 1.0 / facts.loudest);
  // Shared by the "Get level" and "Set level" lines. The space at its end separates the strength
  // entries that the get line adds.
  const std::string levels = LevelRange("AF", 1, af_step) + " " + LevelRange("IF", facts.highest_bfo_hz, "1") +
                             " " + LevelRange("CWPITCH", facts.highest_bfo_hz, "1") + " AGC(0..0/0) ";
  // Both ways, as the dump_state's one figure means it (and as Hamlib's own
  // driver for the receiver prints it: -2.0kHz/+2.0kHz).
  char if_shift_text[48];
  // Dividing by 1000.0 keeps the fraction: 1500 Hz prints as 1.5kHz.
  std::snprintf(if_shift_text, sizeof if_shift_text, "-%.1fkHz/+%.1fkHz", facts.highest_bfo_hz / 1000.0,
                facts.highest_bfo_hz / 1000.0);
  const std::string if_shift = if_shift_text;
  const std::string modes = ModeListText();
  std::vector<int> filters = facts.filter_widths_hz;
  // std::unique drops only neighbouring equals, so the sort must come first: 6000, 300, 6000
  // becomes 300, 6000.
  std::sort(filters.begin(), filters.end());
  filters.erase(std::unique(filters.begin(), filters.end()), filters.end());
  std::string text =
      "Caps dump for model: 16003\n"
      "Model name:\tRX-320\n"
      "Mfg name:\tTen-Tec\n"
      "Backend version:\tKORVANTA\n"
      "Rig type:\tReceiver\n"
      "PTT type:\tNone\n"
      "DCD type:\tNone\n"
      "Port type:\tNetwork link\n"
      "Has targetable VFO: N\n"
      "Announce: 0x0\n"
      "Max RIT: -0.0kHz/+0.0kHz\n"
      "Max XIT: -0.0kHz/+0.0kHz\n"
      "Max IF-SHIFT: " + if_shift + "\n"
      "Preamp: None\n"
      "Attenuator: None\n"
      "AGC levels: FAST SLOW MEDIUM\n"
      "Get functions: \n"
      "Set functions: \n"
      "Get level: " + levels + "RAWSTR(0..16383/0) STRENGTH(-54..30/0) \n"
      "Set level: " + levels + "\n"
      "Get parameters: \n"
      "Set parameters: \n"
      "Mode list: " + modes + " \n"
      "VFO list: VFOA VFOB \n"
      "VFO Ops: \n"
      "Scan Ops: \n"
      "Number of banks:\t0\n"
      "Memories: None\n"
      "TX ranges #1 for TBD:\n"
      "RX ranges #1 for TBD:\n"
      "\t" + std::to_string(facts.lowest_hz) + " Hz - " + std::to_string(facts.highest_hz) + " Hz\n"
      "\t\tVFO list: VFOA VFOB \n"
      "\t\tMode list: " + modes + " \n"
      "\t\tAntenna list: ANT_NONE\n"
      "Tuning steps:\n";
  text += WidthList(facts.tuning_steps_hz, modes);
  text += "Filters:\n" + WidthList(filters, modes);
  text += "Bandwidths:\n" + BandwidthLines(facts);
  // These answers are constants and are not read from the command table, so a change to what is
  // served has to be made here too.
  text += Flag("Can set Frequency", true) + Flag("Can get Frequency", true) +
          Flag("Can set Mode", true) + Flag("Can get Mode", true) +
          Flag("Can set VFO", false) + Flag("Can get VFO", true) +
          Flag("Can set PTT", false) + Flag("Can get PTT", true) +
          Flag("Can set Split VFO", false) + Flag("Can get Split VFO", true) +
          Flag("Can set Level", true) + Flag("Can get Level", true) +
          Flag("Can set Power Stat", false) + Flag("Can get Power Stat", true) +
          Flag("Can get Info", true);
  // The last flag line already ends in a newline, so this one leaves an empty line before the
  // closing count.
  return text + "\nOverall backend warnings: 0\n";
}

}  // namespace korvanta::net
