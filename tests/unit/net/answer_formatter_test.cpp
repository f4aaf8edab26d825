// Answer layouts, each checked against what the Hamlib dummy rig sent for
// the same command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/answer_formatter.h"
#include "net/command_line_parser.h"

namespace korvanta::net {
namespace {

// Turns a parsed request plus a hand-made result into the exact bytes a client would get, with no
// rig or session involved. Each line goes through ParseLine first, so the prefix, the command and
// the echoed arguments come from the real parser, and a parser change can break these tests too.
// FormatAnswer then picks the layout from that request and fills in the code and values of the
// Answer. ReportLine is checked by itself for the bare RPRT line.
TEST(FormatAnswer, NormalAndExtendedForms) {
  // The values carry no keys or line ends: for "+m" the row gives "FM" and "15000", and the
  // formatter must add "Mode: " and "Passband: " itself.
  struct Case {
    std::string line;
    int code;
    std::vector<std::string> values;
    std::string bytes;
  };
  // With '+', ';', '|' or ',' the echoed header stays even on failure, so "+F abc" with -1 still
  // begins "set_freq: abc". chk_vfo is the exception: its value sits on the header line and no
  // RPRT follows.
  const Case cases[] = {
      // Normal form: values one a line, RPRT after a set or a failure.
      {"f", 0, {"145000000"}, "145000000\n"},
      {"\\get_freq", 0, {"7100000"}, "7100000\n"},
      {"m", 0, {"FM", "15000"}, "FM\n15000\n"},
      {"l AF", 0, {"0.000000"}, "0.000000\n"},
      {"F 7100000", 0, {}, "RPRT 0\n"},
      {"M USB 2400", 0, {}, "RPRT 0\n"},
      {"F abc", -1, {}, "RPRT -1\n"},
      {"t", -11, {}, "RPRT -11\n"},
      {"\\chk_vfo", 0, {"0"}, "0\n"},
      {"q", 0, {}, "RPRT 0\n"},
      // '+': every record ends with a newline.
      {"+f", 0, {"145000000"}, "get_freq:\nFrequency: 145000000\nRPRT 0\n"},
      {"+\\get_freq", 0, {"7050000"}, "get_freq:\nFrequency: 7050000\nRPRT 0\n"},
      {"+F 7100000", 0, {}, "set_freq: 7100000\nRPRT 0\n"},
      {"+\\set_freq 7100000", 0, {}, "set_freq: 7100000\nRPRT 0\n"},
      {"+F 7.1e6", 0, {}, "set_freq: 7.1e6\nRPRT 0\n"},  // echoed as sent
      {"+F abc", -1, {}, "set_freq: abc\nRPRT -1\n"},
      {"+m", 0, {"FM", "15000"}, "get_mode:\nMode: FM\nPassband: 15000\nRPRT 0\n"},
      {"+M USB 2400", 0, {}, "set_mode: USB 2400\nRPRT 0\n"},
      {"+v", 0, {"VFOA"}, "get_vfo:\nVFO: VFOA\nRPRT 0\n"},
      {"+V VFOA", 0, {}, "set_vfo: VFOA\nRPRT 0\n"},
      {"+l STRENGTH", 0, {"-34"}, "get_level: STRENGTH\n-34\nRPRT 0\n"},  // no key
      {"+L AF 0.5", 0, {}, "set_level: AF 0.5\nRPRT 0\n"},
      {"+l FOO", -1, {}, "get_level: FOO\nRPRT -1\n"},
      {"+s", 0, {"0", "VFOA"}, "get_split_vfo:\nSplit: 0\nTX VFO: VFOA\nRPRT 0\n"},
      {"+_", 0, {"Nothing much (dummy)"}, "get_info:\nInfo: Nothing much (dummy)\nRPRT 0\n"},
      {"+\\get_powerstat", 0, {"1"}, "get_powerstat:\nPower Status: 1\nRPRT 0\n"},
      {"+\\get_lock_mode", 0, {"0"}, "get_lock_mode:\nLocked: 0\nRPRT 0\n"},
      {"+t", -11, {}, "get_ptt:\nRPRT -11\n"},
      {"+\\chk_vfo", 0, {"0"}, "ChkVFO: 0\n"},
      {"+q", 0, {}, "RPRT 0\n"},
      // ';' '|' ',': one line, the character between records.
      {";f", 0, {"145000000"}, "get_freq:;Frequency: 145000000;RPRT 0\n"},
      {"|f", 0, {"145000000"}, "get_freq:|Frequency: 145000000|RPRT 0\n"},
      {",f", 0, {"145000000"}, "get_freq:,Frequency: 145000000,RPRT 0\n"},
      {";F 7100000", 0, {}, "set_freq: 7100000;RPRT 0\n"},
      {"|F 7100000", 0, {}, "set_freq: 7100000|RPRT 0\n"},
      {",F 7100000", 0, {}, "set_freq: 7100000,RPRT 0\n"},
      {";m", 0, {"FM", "15000"}, "get_mode:;Mode: FM;Passband: 15000;RPRT 0\n"},
      {";M LSB 0", 0, {}, "set_mode: LSB 0;RPRT 0\n"},
      {";l AF", 0, {"0.000000"}, "get_level: AF;0.000000;RPRT 0\n"},
      {",l AF", 0, {"0.000000"}, "get_level: AF,0.000000,RPRT 0\n"},
      {";s", 0, {"0", "VFOA"}, "get_split_vfo:;Split: 0;TX VFO: VFOA;RPRT 0\n"},
      {";\\get_info", 0, {"Nothing much (dummy)"},
       "get_info:;Info: Nothing much (dummy);RPRT 0\n"},
      // A command we do not know: only the report, in either form.
      {"@", -11, {}, "RPRT -11\n"},
      {"+\\foo", -11, {}, "RPRT -11\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<Request> requests = ParseLine(c.line);
    // An ASSERT, since front() on an empty vector is undefined; one request also shows that the
    // arguments were not read as further commands.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(FormatAnswer(requests.front(), Answer{c.code, c.values}), c.bytes);
  }
}

// A block brings its own final newline, so a second one must not be added.
TEST(FormatAnswer, TextBlockGoesOutAsItIs) {
  const std::string block = "1\n2\n0\n";
  EXPECT_EQ(FormatAnswer(ParseLine("\\dump_state").front(), Answer{0, {block}}), block);
  EXPECT_EQ(FormatAnswer(ParseLine("+\\dump_state").front(), Answer{0, {block}}),
            "dump_state:\n" + block + "RPRT 0\n");
  // The ';' stands only after the header. The newlines inside the block stay, and its last one,
  // not a ';', parts it from RPRT.
  EXPECT_EQ(FormatAnswer(ParseLine(";\\dump_state").front(), Answer{0, {block}}),
            "dump_state:;" + block + "RPRT 0\n");
}

// The code is printed with its sign, as in the "RPRT -8" that the session tests expect for binary
// or overlong lines.
TEST(ReportLine, CodeAndNewline) {
  EXPECT_EQ(ReportLine(0), "RPRT 0\n");
  EXPECT_EQ(ReportLine(-8), "RPRT -8\n");
}

}  // namespace
}  // namespace korvanta::net
