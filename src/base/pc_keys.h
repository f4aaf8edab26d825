#pragma once
// The PC keyboard's codes, the one spelling every part uses. A key text is
// one character for an ordinary key, or a zero and the scan code for a
// special key.
#include <string_view>

namespace korvanta::keys {

// Characters of ordinary keys.
inline constexpr char kCtrlC = 3;
inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;

// Scan codes of the special keys. An ordinary key with the same character
// code acts the same in the key table ("H" is Up).
inline constexpr char kShiftTabScan = 15;
inline constexpr char kF1Scan = 59;
inline constexpr char kHomeScan = 71;
inline constexpr char kUpScan = 72;
inline constexpr char kPgUpScan = 73;
inline constexpr char kLeftScan = 75;
inline constexpr char kRightScan = 77;
inline constexpr char kEndScan = 79;
inline constexpr char kDownScan = 80;
inline constexpr char kPgDnScan = 81;
inline constexpr char kInsScan = 82;
inline constexpr char kDelScan = 83;

template <char Scan>
struct SpecialKeyText {
  static constexpr char text[2] = {'\0', Scan};
  static constexpr std::string_view view{text, 2};
};

// The key text of a special key.
template <char Scan>
inline constexpr std::string_view kSpecial = SpecialKeyText<Scan>::view;

inline constexpr std::string_view kUp = kSpecial<kUpScan>;
inline constexpr std::string_view kDown = kSpecial<kDownScan>;
inline constexpr std::string_view kLeft = kSpecial<kLeftScan>;
inline constexpr std::string_view kRight = kSpecial<kRightScan>;
inline constexpr std::string_view kHome = kSpecial<kHomeScan>;
inline constexpr std::string_view kEnd = kSpecial<kEndScan>;
inline constexpr std::string_view kPgUp = kSpecial<kPgUpScan>;
inline constexpr std::string_view kPgDn = kSpecial<kPgDnScan>;
inline constexpr std::string_view kIns = kSpecial<kInsScan>;
inline constexpr std::string_view kDel = kSpecial<kDelScan>;
inline constexpr std::string_view kF1 = kSpecial<kF1Scan>;
inline constexpr std::string_view kShiftTab = kSpecial<kShiftTabScan>;

}  // namespace korvanta::keys
