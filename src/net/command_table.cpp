/*
 * Holds one constant row per command and finds the row that belongs to a name. Both lookups walk
 * the table from the top and hand out a pointer to the row itself, so the first match wins, names
 * must not repeat, and the pointer stays good for the program's life. A caller reads from the row
 * how many arguments to take, which handler to run and how to lay out the answer. The pass mark's
 * row stands outside the table and is told apart by its address.
 */
#include "net/command_table.h"

#include "net/func_commands.h"
#include "net/level_commands.h"
#include "net/rig_commands.h"
#include "net/vfo_commands.h"

namespace korvanta::net {
namespace {

using enum Shape;

// Rows that leave it out keep the default false. set_vfo is one of them: its single argument is
// itself the VFO name, and with this flag a second name would be expected before it.
constexpr bool kVfo = true;  // takes a VFO name before its arguments

// Names, argument counts and keys as rigctld(1) lists them and as Hamlib's
// rigctld answers them with the extended prefix.
constexpr CommandInfo kCommands[] = {
    {'F', "set_freq", 1, kReport, {}, SetFreq, kVfo},
    {'f', "get_freq", 0, kValues, {"Frequency"}, GetFreq, kVfo},
    {'M', "set_mode", 2, kReport, {}, SetMode, kVfo},
    {'m', "get_mode", 0, kValues, {"Mode", "Passband"}, GetMode, kVfo},
    {'V', "set_vfo", 1, kReport, {}, SetVfo},
    {'v', "get_vfo", 0, kValues, {"VFO"}, GetVfo},
    {'L', "set_level", 2, kReport, {}, SetLevel, kVfo},
    {'l', "get_level", 1, kValues, {}, GetLevel, kVfo, ReadsStrength},  // the value has no key
    {'s', "get_split_vfo", 0, kValues, {"Split", "TX VFO"}, GetSplitVfo, kVfo},
    {'t', "get_ptt", 0, kValues, {"PTT"}, GetPtt, kVfo},
    {'_', "get_info", 0, kValues, {"Info"}, GetInfo},
    {'\0', "get_powerstat", 0, kValues, {"Power Status"}, GetPowerstat},
    {'\0', "get_lock_mode", 0, kValues, {"Locked"}, GetLockMode},
    {'\0', "chk_vfo", 0, kChkVfoLine, {}, ChkVfo},
    {'\0', "dump_state", 0, kText, {}, DumpState},
    {'1', "dump_caps", 0, kReportedText, {}, DumpCaps},
    {'\0', "get_vfo_info", 0, kValues, {"Freq", "Mode", "Width", "Split", "SatMode"}, GetVfoInfo,
     kVfo},
    {'\0', "get_rig_info", 0, kText, {}, GetRigInfo},
    {'\0', "get_vfo_list", 0, kValues, {"VFOs"}, GetVfoList},
    {'\0', "get_modes", 0, kText, {}, GetModes},
    {'q', "", 0, kQuitReport, {}, Done},
    {'Q', "", 0, kQuitReport, {}, Done},
    {'T', "set_ptt", 1, kReport, {}, NotServed, kVfo},
    {'S', "set_split_vfo", 2, kReport, {}, NotServed, kVfo},
    {'I', "set_split_freq", 1, kReport, {}, NotServed, kVfo},
    {'i', "get_split_freq", 0, kValues, {}, NotServed, kVfo},
    {'X', "set_split_mode", 2, kReport, {}, NotServed, kVfo},
    {'x', "get_split_mode", 0, kValues, {}, NotServed, kVfo},
    {'K', "set_split_freq_mode", 3, kReport, {}, NotServed, kVfo},
    {'k', "get_split_freq_mode", 0, kValues, {}, NotServed, kVfo},
    {'J', "set_rit", 1, kReport, {}, NotServed, kVfo},
    {'j', "get_rit", 0, kValues, {}, NotServed, kVfo},
    {'Z', "set_xit", 1, kReport, {}, NotServed, kVfo},
    {'z', "get_xit", 0, kValues, {}, NotServed, kVfo},
    {'N', "set_ts", 1, kReport, {}, NotServed, kVfo},
    {'n', "get_ts", 0, kValues, {}, NotServed, kVfo},
    {'U', "set_func", 2, kReport, {}, SetFunc, kVfo},
    {'u', "get_func", 1, kValues, {}, GetFunc, kVfo},
    {'P', "set_parm", 2, kReport, {}, NotServed},
    {'p', "get_parm", 1, kValues, {}, NotServed},
    {'Y', "set_ant", 2, kReport, {}, NotServed, kVfo},
    {'y', "get_ant", 1, kValues, {}, NotServed, kVfo},
    {'E', "set_mem", 1, kReport, {}, NotServed, kVfo},
    {'e', "get_mem", 0, kValues, {}, NotServed, kVfo},
    {'G', "vfo_op", 1, kReport, {}, NotServed, kVfo},
    {'g', "scan", 2, kReport, {}, NotServed, kVfo},
    {'R', "set_rptr_shift", 1, kReport, {}, NotServed, kVfo},
    {'r', "get_rptr_shift", 0, kValues, {}, NotServed, kVfo},
    {'O', "set_rptr_offs", 1, kReport, {}, NotServed, kVfo},
    {'o', "get_rptr_offs", 0, kValues, {}, NotServed, kVfo},
    {'C', "set_ctcss_tone", 1, kReport, {}, NotServed, kVfo},
    {'c', "get_ctcss_tone", 0, kValues, {}, NotServed, kVfo},
    {'D', "set_dcs_code", 1, kReport, {}, NotServed, kVfo},
    {'d', "get_dcs_code", 0, kValues, {}, NotServed, kVfo},
    {'A', "set_trn", 1, kReport, {}, NotServed},
    {'a', "get_trn", 0, kValues, {}, NotServed},
    {'B', "set_bank", 1, kReport, {}, NotServed, kVfo},
    {'b', "send_morse", 1, kReport, {}, NotServed, kVfo},
    {'*', "reset", 1, kReport, {}, NotServed},
    {'\0', "set_powerstat", 1, kReport, {}, NotServed},
    {'\0', "set_lock_mode", 1, kReport, {}, NotServed},
    {'\0', "get_dcd", 0, kValues, {}, NotServed, kVfo},
    // Answered by the port's access rules (client_gate.h), not the panel.
    {'\0', "password", 1, kReport, {}, NotServed, false, nullptr, AccessRule::kPassword},
    {'\0', "get_clients", 0, kText, {}, NotServed, false, nullptr, AccessRule::kClientList},
};

// Both names are empty and the row is not in kCommands, so neither lookup can return it. By its
// kReport shape alone it would look like a set to IsSet.
constexpr CommandInfo kPassMark{'\0', "", 0, kReport, {}, Done};

}  // namespace

const CommandInfo* FindShortCommand(char name) {
  // Rows with only a long name store '\0' as their short one, so without this check a NUL
  // character would find the first of them, get_powerstat.
  if (name == '\0') return nullptr;
  for (const CommandInfo& command : kCommands) {
    if (command.short_name == name) return &command;
  }
  return nullptr;
}

const CommandInfo* FindLongCommand(std::string_view name) {
  // The q and Q rows have an empty long name. Without this check an empty name would find q, whose
  // kQuitReport shape closes the client.
  if (name.empty()) return nullptr;
  for (const CommandInfo& command : kCommands) {
    if (command.long_name == name) return &command;
  }
  return nullptr;
}

const CommandInfo& PassMarkCommand() { return kPassMark; }

// Decided from the row, so a new kReport row counts as a set without a change here, and so does
// one that runs NotServed, such as set_ptt. The pass mark is compared by address: a copy of its
// row would be taken for a set. set_freq gives true; get_freq, q and password give false.
bool IsSet(const CommandInfo& command) {
  return command.shape == kReport && &command != &kPassMark && command.access == AccessRule::kPanel;
}

}  // namespace korvanta::net
