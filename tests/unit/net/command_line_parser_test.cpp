// Lines into requests: short and long names, prefixes, several commands a
// line, arguments that come on later lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/command_line_parser.h"

namespace korvanta::net {
namespace {

using namespace std::string_literals;

// "+set_freq[VFOA](7100000)" for each request (the VFO named in brackets);
// "?" and the name as received for an unknown command; "..." after one that
// still wants arguments.
std::string Describe(const std::vector<Request>& requests) {
  std::string text;
  for (const Request& r : requests) {
    if (!text.empty()) text += " ";
    if (r.prefix != '\0') text += r.prefix;
    if (r.command == nullptr) {
      text += "?" + r.name;
      continue;
    }
    if (r.command->shape == Shape::kQuitReport) {
      text += "quit";
    } else {
      text += r.command->long_name.empty() ? r.name : std::string(r.command->long_name);
    }
    if (!r.vfo.empty()) text += "[" + r.vfo + "]";
    if (r.command->argument_count > 0) {
      text += "(";
      for (std::size_t i = 0; i < r.arguments.size(); ++i) {
        text += (i ? "," : "") + r.arguments[i];
      }
      text += ")";
    }
    if (!r.Complete()) text += "...";
  }
  return text;
}

TEST(ParseLine, NamesPrefixesAndArguments) {
  struct Case {
    std::string line;
    std::string requests;
  };
  const Case cases[] = {
      {"f", "get_freq"},
      {"\\get_freq", "get_freq"},
      {"F 7100000", "set_freq(7100000)"},
      {"\\set_freq 7.1e6", "set_freq(7.1e6)"},
      {"M USB 2400", "set_mode(USB,2400)"},
      {"L AF 0.5", "set_level(AF,0.5)"},
      {"l STRENGTH", "get_level(STRENGTH)"},
      {"\\chk_vfo", "chk_vfo"},
      {"\\dump_state", "dump_state"},
      {"\\get_powerstat", "get_powerstat"},
      {"_", "get_info"},
      {"q", "quit"},
      {"+f", "+get_freq"},
      {";f", ";get_freq"},
      {"|\\get_mode", "|get_mode"},
      {",F 7100000", ",set_freq(7100000)"},
      // Several commands on a line, each with its own prefix (as rigctld).
      {"fm", "get_freq get_mode"},
      {"f m v", "get_freq get_mode get_vfo"},
      {"+f m", "+get_freq get_mode"},
      {"f\t+m", "get_freq +get_mode"},
      {"F 7100000 M USB 2400", "set_freq(7100000) set_mode(USB,2400)"},
      {"\\get_freq \\get_mode", "get_freq get_mode"},
      // Blanks, carriage returns and comments.
      {"", ""},
      {"   \t", ""},
      {"  f\r", "get_freq"},
      {"f\rm\r", "get_freq get_mode"},
      {"f # comment m", "get_freq"},
      {"#f", ""},
      {"+", ""},
      // Not ours: the rest of the line goes with it. Not served: known
      // arguments are taken so the next command is found.
      {"@ f", "?@"},
      {"\\foo f", "?foo"},
      {"\\get_freq\\get_mode", "?get_freq\\get_mode"},
      {"T 1 f", "set_ptt(1) get_freq"},
      // The line ends before the arguments.
      {"M USB", "set_mode(USB)..."},
      {"F", "set_freq()..."},
      {"f F", "get_freq set_freq()..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Describe(ParseLine(c.line)), c.requests);
  }
}

// A VFO name is taken as a word of its own right after a command that acts
// on a VFO; AOS and LOS are words of their own too.
TEST(ParseLine, VfoNamesChainsAndPassMarks) {
  const struct {
    std::string line;
    std::string requests;
  } cases[] = {
      {"F VFOA 7074000", "set_freq[VFOA](7074000)"},
      {"\\set_freq VFOB 7074000", "set_freq[VFOB](7074000)"},
      {"f currVFO", "get_freq[currVFO]"},
      {"l Main STRENGTH", "get_level[Main](STRENGTH)"},
      {"M VFOA USB 2400 m", "set_mode[VFOA](USB,2400) get_mode"},
      {"\\get_vfo_info VFOB", "get_vfo_info[VFOB]"},
      {"\\get_vfo_info", "get_vfo_info"},
      {"fmv", "get_freq get_mode get_vfo"},
      {"f VFOA m VFOB v", "get_freq[VFOA] get_mode[VFOB] get_vfo"},
      // Not a word of its own, or not first: the letters are commands.
      {"fVFOA", "get_freq set_vfo(FOA)"},
      {"F 7074000 VFOA", "set_freq(7074000) set_vfo(FOA)"},
      {"v VFOA", "get_vfo set_vfo(FOA)"},  // get_vfo takes no VFO
      {"AOS", "AOS"},
      {"LOS f", "LOS get_freq"},
      {"+AOS", "+AOS"},
      {"AOSx", "set_trn(OSx)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Describe(ParseLine(c.line)), c.requests);
  }
  const std::vector<Request> waiting = ParseLine("F");
  EXPECT_EQ(Describe(ParseLine("VFOA 7074000", waiting.back())), "set_freq[VFOA](7074000)");
}

TEST(ParseLine, MissingArgumentsComeFromTheNextLines) {
  std::vector<Request> first = ParseLine("+M");
  ASSERT_EQ(Describe(first), "+set_mode()...");
  std::vector<Request> second = ParseLine("", first.back());
  ASSERT_EQ(Describe(second), "+set_mode()...");
  std::vector<Request> third = ParseLine("USB", second.back());
  ASSERT_EQ(Describe(third), "+set_mode(USB)...");
  EXPECT_EQ(Describe(ParseLine("2400 f", third.back())), "+set_mode(USB,2400) get_freq");
}

TEST(IsCommandText, PrintableAsciiTabsAndCarriageReturnsOnly) {
  EXPECT_TRUE(IsCommandText("F 7100000\r"));
  EXPECT_TRUE(IsCommandText("+\\get_mode\t~"));
  EXPECT_TRUE(IsCommandText(""));
  EXPECT_FALSE(IsCommandText("\0f"s));
  EXPECT_FALSE(IsCommandText("\x01\x02"));
  EXPECT_FALSE(IsCommandText("f\x7f"));
  EXPECT_FALSE(IsCommandText("M \xc3\xa4 2400"));
}

}  // namespace
}  // namespace korvanta::net
