#include "net/command_table.h"

namespace korvanta::net {
namespace {

using enum CommandId;
using enum Shape;

// Names, argument counts and keys as rigctld(1) lists them and as the
// Hamlib dummy rig answers them with the extended prefix.
constexpr CommandInfo kCommands[] = {
    {kSetFreq, 'F', "set_freq", 1, kReport, {}},
    {kGetFreq, 'f', "get_freq", 0, kValues, {"Frequency"}},
    {kSetMode, 'M', "set_mode", 2, kReport, {}},
    {kGetMode, 'm', "get_mode", 0, kValues, {"Mode", "Passband"}},
    {kSetVfo, 'V', "set_vfo", 1, kReport, {}},
    {kGetVfo, 'v', "get_vfo", 0, kValues, {"VFO"}},
    {kSetLevel, 'L', "set_level", 2, kReport, {}},
    {kGetLevel, 'l', "get_level", 1, kValues, {}},  // the value has no key
    {kGetSplitVfo, 's', "get_split_vfo", 0, kValues, {"Split", "TX VFO"}},
    {kGetInfo, '_', "get_info", 0, kValues, {"Info"}},
    {kGetPowerstat, '\0', "get_powerstat", 0, kValues, {"Power Status"}},
    {kGetLockMode, '\0', "get_lock_mode", 0, kValues, {"Locked"}},
    {kChkVfo, '\0', "chk_vfo", 0, kChkVfoLine, {}},
    {kDumpState, '\0', "dump_state", 0, kText, {}},
    {kQuit, 'q', "", 0, kQuitReport, {}},
    {kQuit, 'Q', "", 0, kQuitReport, {}},
    {kNotServed, 'T', "set_ptt", 1, kReport, {}},
    {kNotServed, 't', "get_ptt", 0, kValues, {}},
    {kNotServed, 'S', "set_split_vfo", 2, kReport, {}},
    {kNotServed, 'I', "set_split_freq", 1, kReport, {}},
    {kNotServed, 'i', "get_split_freq", 0, kValues, {}},
    {kNotServed, 'X', "set_split_mode", 2, kReport, {}},
    {kNotServed, 'x', "get_split_mode", 0, kValues, {}},
    {kNotServed, 'K', "set_split_freq_mode", 3, kReport, {}},
    {kNotServed, 'k', "get_split_freq_mode", 0, kValues, {}},
    {kNotServed, 'J', "set_rit", 1, kReport, {}},
    {kNotServed, 'j', "get_rit", 0, kValues, {}},
    {kNotServed, 'Z', "set_xit", 1, kReport, {}},
    {kNotServed, 'z', "get_xit", 0, kValues, {}},
    {kNotServed, 'N', "set_ts", 1, kReport, {}},
    {kNotServed, 'n', "get_ts", 0, kValues, {}},
    {kNotServed, 'U', "set_func", 2, kReport, {}},
    {kNotServed, 'u', "get_func", 1, kValues, {}},
    {kNotServed, 'P', "set_parm", 2, kReport, {}},
    {kNotServed, 'p', "get_parm", 1, kValues, {}},
    {kNotServed, 'Y', "set_ant", 2, kReport, {}},
    {kNotServed, 'y', "get_ant", 1, kValues, {}},
    {kNotServed, 'E', "set_mem", 1, kReport, {}},
    {kNotServed, 'e', "get_mem", 0, kValues, {}},
    {kNotServed, 'G', "vfo_op", 1, kReport, {}},
    {kNotServed, 'g', "scan", 2, kReport, {}},
    {kNotServed, 'R', "set_rptr_shift", 1, kReport, {}},
    {kNotServed, 'r', "get_rptr_shift", 0, kValues, {}},
    {kNotServed, 'O', "set_rptr_offs", 1, kReport, {}},
    {kNotServed, 'o', "get_rptr_offs", 0, kValues, {}},
    {kNotServed, 'C', "set_ctcss_tone", 1, kReport, {}},
    {kNotServed, 'c', "get_ctcss_tone", 0, kValues, {}},
    {kNotServed, 'D', "set_dcs_code", 1, kReport, {}},
    {kNotServed, 'd', "get_dcs_code", 0, kValues, {}},
    {kNotServed, 'A', "set_trn", 1, kReport, {}},
    {kNotServed, 'a', "get_trn", 0, kValues, {}},
    {kNotServed, 'B', "set_bank", 1, kReport, {}},
    {kNotServed, 'b', "send_morse", 1, kReport, {}},
    {kNotServed, '*', "reset", 1, kReport, {}},
    {kNotServed, '1', "dump_caps", 0, kText, {}},
    {kNotServed, '\0', "set_powerstat", 1, kReport, {}},
    {kNotServed, '\0', "set_lock_mode", 1, kReport, {}},
    {kNotServed, '\0', "get_dcd", 0, kValues, {}},
};

}  // namespace

const CommandInfo* FindShortCommand(char name) {
  if (name == '\0') return nullptr;
  for (const CommandInfo& command : kCommands) {
    if (command.short_name == name) return &command;
  }
  return nullptr;
}

const CommandInfo* FindLongCommand(std::string_view name) {
  if (name.empty()) return nullptr;
  for (const CommandInfo& command : kCommands) {
    if (command.long_name == name) return &command;
  }
  return nullptr;
}

}  // namespace korvanta::net
