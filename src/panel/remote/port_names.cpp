/*
 * Translates modes and AGC speeds between the port's enums and the panel's tables, with the name
 * as the link between them. Going to the panel an unmatched value gives null, while going to the
 * port an unmatched name gives a default, so only the Panel functions need a check by the caller.
 */
#include "panel/remote/port_names.h"

#include <array>
#include <string_view>

namespace korvanta {
namespace {

struct ModeName {
  net::Mode mode;
  std::string_view name;
};
constexpr std::array<ModeName, 4> kModeNames{{
    {net::Mode::kAm, "AM"},
    {net::Mode::kUsb, "USB"},
    {net::Mode::kLsb, "LSB"},
    {net::Mode::kCw, "CW"},
}};

struct AgcName {
  net::Agc agc;
  std::string_view name;
};
constexpr std::array<AgcName, 3> kAgcNames{{
    {net::Agc::kSlow, "SLOW"},
    {net::Agc::kMedium, "MEDIUM"},
    {net::Agc::kFast, "FAST"},
}};

}  // namespace

const ModeRow* PanelMode(net::Mode mode) {
  for (const ModeName& row : kModeNames) {
    if (row.mode == mode) return FindMode(row.name);
  }
  return nullptr;
}

net::Mode PortMode(const ReceiverSettings& settings) {
  for (const ModeName& row : kModeNames) {
    if (row.name == settings.mode_name) return row.mode;
  }
  return net::Mode::kAm;
}

const AgcRow* PanelAgc(net::Agc agc) {
  for (const AgcName& row : kAgcNames) {
    if (row.agc != agc) continue;
    for (const AgcRow& panel_row : kAgcTable) {
      // The result points into kAgcTable itself, so the caller does not own it.
      if (panel_row.name == row.name) return &panel_row;
    }
  }
  return nullptr;
}

net::Agc PortAgc(const ReceiverSettings& settings) {
  for (const AgcName& row : kAgcNames) {
    if (row.name == settings.agc_name) return row.agc;
  }
  return net::Agc::kMedium;
}

}  // namespace korvanta
