#pragma once
// Values as the protocol writes them: numbers, mode, VFO and AGC tokens.
#include <optional>
#include <string>
#include <string_view>

#include "net/rig_control.h"

namespace korvanta::net {

// A decimal number, integer or floating ("7100000", "7.1e6", "0.5"); not
// "abc", "", "inf" or "nan".
std::optional<double> ParseNumber(std::string_view text);
// Rounded to the nearest whole number, for arguments in Hz and AGC codes;
// nothing for a non-number or one outside the int64 range.
std::optional<long long> ParseWholeNumber(std::string_view text);

// Six decimals, as rigctld writes float levels: 0.5 -> "0.500000".
std::string FixedText(double value);

std::optional<Mode> ParseMode(std::string_view token);
std::string_view ModeName(Mode mode);
std::string_view VfoName(Vfo vfo);

// A word that names a VFO in Hamlib's terms (VFOA, VFOB, currVFO, Main, ...).
bool IsVfoToken(std::string_view token);
// The panel's VFO that a token names: VFOA and VFOB their own, currVFO,
// VFO, Main, RX and TX the one in use; nothing for a VFO it does not have.
std::optional<Vfo> VfoFromToken(std::string_view token, Vfo active);

// set_level AGC numbers from rigctld(1): 2 FAST, 3 SLOW, 5 MEDIUM.
std::optional<Agc> AgcFromCode(long long code);
int AgcCode(Agc agc);

}  // namespace korvanta::net
