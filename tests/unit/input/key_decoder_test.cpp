/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the keys that come out with PC key codes,
 * where a special key is a zero byte and a scan code. Feed takes the bytes with the time of their
 * arrival and appends finished keys to the caller's vector; an unfinished sequence stays in the
 * decoder until more bytes come or Expire is called after the threshold. Time is passed in as a
 * number, so no test has to wait.
 */
#include "input/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvanta {
namespace {

using namespace std::string_literals;

// A PC special key: a zero and the scan code.
std::string Special(int scan_code) { return std::string{'\0', static_cast<char>(scan_code)}; }
std::string Char(int code) { return std::string(1, static_cast<char>(code)); }

// The decoded inputs as a trace: key texts, with "<beep>" for a refusal.
std::vector<std::string> Trace(const std::vector<DecodedInput>& inputs) {
  std::vector<std::string> trace;
  for (const auto& input : inputs) trace.push_back(input.refused ? "<beep>" : input.key);
  return trace;
}

// Uses a fresh decoder, one read at time 0 and no Expire, so input still waiting for more bytes
// does not show in the trace.
std::vector<std::string> FeedAll(const std::string& bytes) {
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  decoder.Feed(bytes, 0, out);
  return Trace(out);
}

// One row of a table; key is the expected text and is left empty where a refusal is expected.
struct SequenceCase {
  const char* name;
  std::string bytes;
  std::string key;
};

TEST(KeyDecoder, EachSequenceGivesItsPcKey) {
  const std::vector<SequenceCase> cases = {
      {"Up CSI", "\x1b[A", Special(72)},        {"Down CSI", "\x1b[B", Special(80)},
      {"Right CSI", "\x1b[C", Special(77)},     {"Left CSI", "\x1b[D", Special(75)},
      {"Up SS3", "\x1bOA", Special(72)},        {"Down SS3", "\x1bOB", Special(80)},
      {"Right SS3", "\x1bOC", Special(77)},     {"Left SS3", "\x1bOD", Special(75)},
      {"Home CSI H", "\x1b[H", Special(71)},    {"End CSI F", "\x1b[F", Special(79)},
      {"Home SS3 H", "\x1bOH", Special(71)},    {"End SS3 F", "\x1bOF", Special(79)},
      {"Home 1~", "\x1b[1~", Special(71)},      {"Ins 2~", "\x1b[2~", Special(82)},
      {"Del 3~", "\x1b[3~", Special(83)},       {"End 4~", "\x1b[4~", Special(79)},
      {"PgUp 5~", "\x1b[5~", Special(73)},      {"PgDn 6~", "\x1b[6~", Special(81)},
      {"Home 7~", "\x1b[7~", Special(71)},      {"End 8~", "\x1b[8~", Special(79)},
      {"F1 SS3 P", "\x1bOP", Special(59)},      {"F1 11~", "\x1b[11~", Special(59)},
      {"F1 linux", "\x1b[[A", Special(59)},     {"F2 SS3 Q", "\x1bOQ", Special(60)},
      {"F5 15~", "\x1b[15~", Special(63)},      {"F6 17~", "\x1b[17~", Special(64)},
      {"F10 21~", "\x1b[21~", Special(68)},     {"Shift+Tab", "\x1b[Z", Special(15)},
      {"keypad Enter", "\x1bOM", Char(13)},     {"keypad 7", "\x1bOw", "7"},
      {"keypad point", "\x1bOn", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FeedAll(c.bytes), std::vector<std::string>{c.key});
  }
}

TEST(KeyDecoder, OrdinaryBytesGiveTheirCharacter) {
  const std::vector<SequenceCase> cases = {
      {"Enter", "\r", Char(13)},        {"Tab", "\t", Char(9)},
      {"Backspace DEL", "\x7f", Char(8)}, {"Backspace BS", "\x08", Char(8)},
      {"Ctrl+C", "\x03", Char(3)},      {"capital H", "H", "H"},
      {"lower h", "h", "h"},            {"equals", "=", "="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FeedAll(c.bytes), std::vector<std::string>{c.key});
  }
}

TEST(KeyDecoder, SeveralKeysInOneReadKeepTheirOrder) {
  EXPECT_EQ(FeedAll("a\x1b[Ab\x1b[3~\r"),
            (std::vector<std::string>{"a", Special(72), "b", Special(83), Char(13)}));
}

// The s suffix keeps the literal's full length; as a plain C string it would end at the NUL and
// nothing would be fed.
TEST(KeyDecoder, NulByteIsDropped) { EXPECT_EQ(FeedAll("\0x"s), std::vector<std::string>{"x"}); }

TEST(KeyDecoder, SequenceSplitOverReadsWithinThresholdIsOneKey) {
  struct Split {
    const char* name;
    std::vector<std::string> parts;
    std::string key;
  };
  const std::vector<Split> cases = {
      {"Up in three", {"\x1b", "[", "A"}, Special(72)},
      {"Del in two", {"\x1b[", "3~"}, Special(83)},
      {"F1 in two", {"\x1bO", "P"}, Special(59)},
      {"F1 linux in four", {"\x1b", "[", "[", "A"}, Special(59)},
      {"e acute in two", {"\xc3", "\xa9"}, Char(0x82)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    std::vector<DecodedInput> out;
    std::int64_t now = 0;
    for (const auto& part : c.parts) {
      decoder.Feed(part, now, out);
      // The threshold runs from the latest piece, not from the first: at 25 ms, the four pieces of
      // the Linux F1 arrive at 0, 24, 48 and 72 and still make one key.
      now += KeyDecoder::kLoneEscapeMs - 1;  // each byte just inside the threshold
    }
    EXPECT_EQ(Trace(out), std::vector<std::string>{c.key});
  }
}

TEST(KeyDecoder, LoneEscIsTheEscKeyOnceTheThresholdHasPassed) {
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  decoder.Feed("\x1b", 1000, out);
  EXPECT_TRUE(out.empty());
  // ESC came at 1000 and the threshold is 25 ms, so at 1010 there are 15 ms left. At 1024 nothing
  // may come out yet; at 1025 the key is due.
  EXPECT_EQ(decoder.MsUntilExpiry(1010), 15);
  decoder.Expire(1024, out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(1025, out);
  EXPECT_EQ(Trace(out), std::vector<std::string>{Char(27)});
  // -1 means that nothing is pending, so there is no time to wait for.
  EXPECT_EQ(decoder.MsUntilExpiry(1030), -1);
}

TEST(KeyDecoder, BracketAfterTheThresholdIsEscThenOrdinaryKeys) {
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  decoder.Feed("\x1b", 0, out);
  // Feed itself checks the age of the pending ESC before it takes the new bytes. No Expire call is
  // needed, and exactly 25 ms already counts as too late.
  decoder.Feed("[A", 25, out);
  EXPECT_EQ(Trace(out), (std::vector<std::string>{Char(27), "[", "A"}));
}

TEST(KeyDecoder, TwoEscapesAreTwoEscKeys) {
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  decoder.Feed("\x1b\x1b", 0, out);
  // The second ESC could still begin a sequence, so it takes an expiry to bring it out.
  decoder.Expire(30, out);
  EXPECT_EQ(Trace(out), (std::vector<std::string>{Char(27), Char(27)}));
}

TEST(KeyDecoder, EscFollowedByEnterIsEscThenEnter) {
  // Enter cannot continue an escape sequence, so ESC comes out without waiting for the threshold.
  EXPECT_EQ(FeedAll("\x1b\r"), (std::vector<std::string>{Char(27), Char(13)}));
}

TEST(KeyDecoder, KeysThePanelDoesNotTellApartAreDropped) {
  // Ctrl+Up, Alt+x, an unknown CSI, and a CSI broken by a control byte.
  EXPECT_EQ(FeedAll("\x1b[1;5Ax"), std::vector<std::string>{"x"});
  // Alt+x arrives as ESC and x; both are swallowed, so neither an Esc key nor a plain x reaches
  // the panel.
  EXPECT_EQ(FeedAll("\x1bxy"), std::vector<std::string>{"y"});
  EXPECT_EQ(FeedAll("\x1b[99~z"), std::vector<std::string>{"z"});
  // The control byte ends the broken sequence but is itself kept, so Enter is not lost.
  EXPECT_EQ(FeedAll("\x1b[\r"), std::vector<std::string>{Char(13)});
  // SS3 with modifier digits (Ctrl+Up, Shift+F1 on older terminals) leaves
  // no letter behind that would run the A or P command.
  EXPECT_EQ(FeedAll("\x1bO5Ax"), std::vector<std::string>{"x"});
  EXPECT_EQ(FeedAll("\x1bO2Py"), std::vector<std::string>{"y"});
  EXPECT_EQ(FeedAll("\x1bO\rz"), (std::vector<std::string>{Char(13), "z"}));
  // Alt+[ left alone past the threshold.
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  decoder.Feed("\x1b[", 0, out);
  decoder.Expire(100, out);
  // Once a bracket has followed, the ESC is no longer a lone one: expiry drops both bytes and
  // gives no Esc key.
  EXPECT_TRUE(out.empty());
}

TEST(KeyDecoder, Utf8CharactersOfCodePage437EnterAsTheirCode) {
  const std::vector<SequenceCase> cases = {
      {"e acute", "\xc3\xa9", Char(0x82)},   {"u umlaut", "\xc3\xbc", Char(0x81)},
      {"pound", "\xc2\xa3", Char(0x9c)},     {"sharp s", "\xc3\x9f", Char(0xe1)},
      {"light shade", "\xe2\x96\x91", Char(0xb0)}, {"n tilde", "\xc3\xb1", Char(0xa4)},
      {"no-break space", "\xc2\xa0", Char(0xff)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FeedAll(c.bytes), std::vector<std::string>{c.key});
  }
}

TEST(KeyDecoder, CharactersCodePage437LacksAreRefused) {
  const std::vector<SequenceCase> cases = {
      {"euro", "\xe2\x82\xac", ""},
      {"emoji", "\xf0\x9f\x98\x80", ""},
      {"smiley (a picture, not a key)", "\xe2\x98\xba", ""},
      {"stray continuation", "\xa9", ""},
      {"overlong slash", "\xc0\xaf", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto trace = FeedAll(c.bytes);
    // Without this check an empty trace would pass, as the loop below would have nothing to
    // compare. The number of beeps for each input is left open.
    ASSERT_FALSE(trace.empty());
    for (const auto& t : trace) EXPECT_EQ(t, "<beep>");
  }
}

TEST(KeyDecoder, CutOffCharacterIsRefusedAndTheNextKeyKept) {
  // The literal is split because a hex escape takes in every hex digit that follows, and "a" is
  // one.
  EXPECT_EQ(FeedAll("\xc3" "a"), (std::vector<std::string>{"<beep>", "a"}));
  KeyDecoder decoder;
  std::vector<DecodedInput> out;
  // These are the first two bytes of a three-byte character, so the decoder holds them and reports
  // nothing until the threshold has passed.
  decoder.Feed("\xe2\x82", 0, out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(KeyDecoder::kLoneEscapeMs, out);
  EXPECT_EQ(Trace(out), std::vector<std::string>{"<beep>"});
}

}  // namespace
}  // namespace korvanta
