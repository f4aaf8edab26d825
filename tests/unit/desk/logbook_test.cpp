// The logbook's lines, read back, and its exports: CSV fields quoted as RFC
// 4180 wants; every export read back by a strict ADIF reader; club lines
// worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adif_reader.h"
#include "desk/ascii_text.h"
#include "desk/logbook_csv.h"
#include "desk/logbook_exports.h"
#include "desk/signal_report.h"

namespace korvanta {
namespace {

// 2027-01-03 21:07:15.250 UTC.
constexpr std::int64_t kWhen = 1798934400000 + (21 * 3600 + 7 * 60 + 15) * 1000 + 250;

// Builds the reception the tests start from. Each call returns a fresh one, so a test changes only
// the fields it is about. site is left unset and shows as the empty field between NAm and 45444 in
// the CSV line.
Reception Wbcq() {
  Reception r;
  r.utc_ms = kWhen;
  r.dial_hz = 7490000;
  // Eleven hertz away from the dial, so an export that takes the wrong one of the two frequencies
  // shows it: FREQ must be 7.490000, not 7.490011.
  r.corrected_hz = 7490011;
  r.mode = "AM";
  r.filter_hz = 8000;
  r.agc = "MEDIUM";
  r.raw = 20034;
  r.db = 81.0;
  r.dbm = -41.0;
  r.s_units = "S9+32";
  r.memory = "WBCQ";
  r.station = "WBCQ The Planet";
  r.language = "E";
  r.target = "NAm";
  r.report = "45444";
  r.remarks = "talk show";
  return r;
}

TEST(Logbook, LinesAsRfc4180WantsThem) {
  // The column order has to match the field order of LogbookLine. remarks comes last, which lets
  // the cases below append their field to one fixed beginning.
  EXPECT_EQ(LogbookHeader(),
            "utc,dial_hz,corrected_hz,mode,filter_hz,agc,raw,db,dbm,s_units,memory,station,language,"
            "target,site,report,remarks\r\n");
  struct Case {
    const char* name;
    const char* remarks;
    const char* field;  // as it ends the line
  } cases[] = {
      {"plain", "talk show", "talk show"},
      {"comma", "weak, fading", "\"weak, fading\""},
      {"quote", "said \"KBC\"", "\"said \"\"KBC\"\"\""},
      {"line_end", "one\r\ntwo", "\"one\r\ntwo\""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reception r = Wbcq();
    r.remarks = c.remarks;
    // Plain and empty remarks stay unquoted. A comma, a quote or a line end puts the field in
    // quotes, and a quote inside it is doubled. The line end itself is kept, so one record may
    // cover two lines of the file.
    EXPECT_EQ(LogbookLine(r), std::string("2027-01-03T21:07:15.250Z,7490000,7490011,AM,8000,MEDIUM,20034,81.0,"
                                          "-41.0,S9+32,WBCQ,WBCQ The Planet,E,NAm,,45444,") +
                                  c.field + "\r\n");
  }
  // Nothing measured at this set-up: the strength fields stay empty.
  Reception quiet = Wbcq();
  // The three numbers are optionals and are reset, the S units are text and are cleared. All four
  // leave nothing between their commas, hence five commas in a row from MEDIUM to WBCQ.
  quiet.raw.reset();
  quiet.db.reset();
  quiet.dbm.reset();
  quiet.s_units.clear();
  EXPECT_EQ(LogbookLine(quiet), "2027-01-03T21:07:15.250Z,7490000,7490011,AM,8000,MEDIUM,,,,,WBCQ,"
                                "WBCQ The Planet,E,NAm,,45444,talk show\r\n");
}

TEST(Logbook, ReadBackAsWritten) {
  Reception odd = Wbcq();
  odd.remarks = "a, \"b\"\r\nc";
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, the d of
  // "dio" would become part of \xA1.
  odd.station = "R\xC3\xA1" "dio Nacional";
  odd.raw.reset();
  odd.db.reset();
  const std::string text = LogbookHeader() + LogbookLine(Wbcq()) + "not,a,reception\r\n" + LogbookLine(odd);
  const Logbook book = ReadLogbook(text);
  ASSERT_EQ(book.receptions.size(), 2u);
  EXPECT_EQ(book.skipped, 1);
  // Records are counted from 1 with the header included: header 1, the first reception 2, the bad
  // one 3. The line end quoted inside odd's remarks must not start a record of its own.
  EXPECT_EQ(book.first_skipped_record, 3);
  for (std::size_t i = 0; i < 2; ++i) {
    // Compared by writing each reception out again, so every column is checked at once, in the
    // precision the file holds.
    EXPECT_EQ(LogbookLine(book.receptions[i]), LogbookLine(i == 0 ? Wbcq() : odd));
  }
  EXPECT_EQ(book.receptions[1].remarks, "a, \"b\"\r\nc");
  // An empty field has to come back as no value; a 0 would pass for a measurement.
  EXPECT_FALSE(book.receptions[1].raw.has_value());
}

TEST(Logbook, SignalReports) {
  struct Case {
    const char* typed;
    bool taken;
    const char* report;
  } cases[] = {
      {"45444", true, "45444"}, {"454", true, "454"}, {" 33333 ", true, "33333"}, {"", true, ""},
      {"55555", true, "55555"}, {"11111", true, "11111"}, {"45404", false, ""},  {"46444", false, ""},
      {"4544", false, ""},      {"454444", false, ""},  {"S9", false, ""},     {"4 5 4", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A report is three or five digits, each from 1 to 5, so 4544 fails by its length and 45404 by
    // its 0. Blanks around it are trimmed, blanks inside refuse it. Empty input is taken and gives
    // an empty report, which is not the same as a refusal.
    const std::optional<std::string> report = CheckedSignalReport(c.typed);
    EXPECT_EQ(report.has_value(), c.taken);
    if (report) {
      EXPECT_EQ(*report, c.report);
    }
  }
  // The number of digits alone picks the name: five for SINPO, three for SIO.
  EXPECT_EQ(SignalReportName("45444"), "SINPO");
  EXPECT_EQ(SignalReportName("454"), "SIO");
}

TEST(Logbook, AsciiForTheFormatsThatHoldNothingElse) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"R\xC3\xA1" "dio Nacional", "Radio Nacional"},
      {"Stra\xC3\x9F" "e", "Strasse"},
      {"Gy\xC5\x91r", "Gyor"},               // U+0151
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "Lodz"},  // Polish
      {"R\xE9veil", "Reveil"},               // Latin-1 byte
      {"\xE5\x8C\x97\xE4\xBA\xAC", "??"},    // no ASCII form
      {"a\x1B[2Jb", "a?[2Jb"},
      {"\xE2\x80\x9Cquoted\xE2\x80\x9D", "\"quoted\""},
      // Ligatures as their first letter; no-break space, division sign.
      {"\xC5\x92" "uvre \xC4\xB2" "ssel 6\xC3\xB7" "2\xC2\xA0" "x", "Ouvre Issel 6/2 x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(AsciiText(c.in), c.out);
  }
  // By default CR and LF are controls like the rest and give a question mark each; the second
  // argument keeps them, for formats with multi-line fields.
  EXPECT_EQ(AsciiText("one\r\ntwo"), "one??two");
  EXPECT_EQ(AsciiText("one\r\ntwo", true), "one\r\ntwo");
}

TEST(Logbook, AdifExportReadBackStrictly) {
  Reception usb = Wbcq();
  usb.mode = "USB";
  usb.dial_hz = 14074000;
  usb.corrected_hz = 14074000;
  usb.station = "R\xC3\xA1" "dio \xE5\x8C\x97";
  usb.site = "/UZB";
  usb.report = "";
  usb.remarks = "two\r\nlines";
  usb.raw.reset();
  usb.db.reset();
  usb.dbm.reset();
  usb.s_units.clear();
  // The creation time is passed in, so the header can be checked exactly. ADIF times hold whole
  // seconds: the 250 ms of kWhen are dropped.
  const std::string adif = AdifExport({Wbcq(), usb}, "1.11", kWhen);
  const testing::AdifFile file = testing::ReadAdifStrictly(adif);
  // Stops here on a refused file, since at() below throws for a field that is missing.
  ASSERT_EQ(file.error, "") << adif;
  EXPECT_EQ(file.header.at("ADIF_VER"), "3.1.0");
  EXPECT_EQ(file.header.at("PROGRAMID"), "KORVANTA");
  EXPECT_EQ(file.header.at("PROGRAMVERSION"), "1.11");
  EXPECT_EQ(file.header.at("CREATED_TIMESTAMP"), "20270103 210715");
  ASSERT_EQ(file.records.size(), 2u);
  const auto& am = file.records[0];
  EXPECT_EQ(am.at("QSO_DATE"), "20270103");
  EXPECT_EQ(am.at("TIME_ON"), "210715");
  EXPECT_EQ(am.at("FREQ"), "7.490000");
  EXPECT_EQ(am.count("BAND"), 0u);  // 41 m is no amateur band
  EXPECT_EQ(am.at("MODE"), "AM");
  EXPECT_EQ(am.at("SWL"), "Y");
  EXPECT_EQ(am.at("COMMENT"), "WBCQ The Planet");
  EXPECT_EQ(am.at("APP_KORVANTA_STATION"), "WBCQ The Planet");
  EXPECT_EQ(am.at("RST_RCVD"), "45444");
  EXPECT_EQ(am.at("NOTES"), "talk show");
  EXPECT_EQ(am.at("APP_KORVANTA_DBM"), "-41.0");
  EXPECT_EQ(am.at("APP_KORVANTA_S_UNITS"), "S9+32");
  EXPECT_EQ(am.at("APP_KORVANTA_CORRECTED_HZ"), "7490011");
  const auto& ssb = file.records[1];
  EXPECT_EQ(ssb.at("FREQ"), "14.074000");
  EXPECT_EQ(ssb.at("BAND"), "20m");
  // The sideband goes into SUBMODE under the mode SSB, while AM stands in MODE by itself.
  EXPECT_EQ(ssb.at("MODE"), "SSB");
  EXPECT_EQ(ssb.at("SUBMODE"), "USB");
  EXPECT_EQ(ssb.at("COMMENT"), "Radio ?");
  EXPECT_EQ(ssb.at("APP_KORVANTA_SITE"), "/UZB");
  EXPECT_EQ(ssb.at("NOTES"), "two\r\nlines");
  EXPECT_EQ(ssb.count("RST_RCVD"), 0u);
  EXPECT_EQ(ssb.count("APP_KORVANTA_DBM"), 0u);
  // ADIF lengths equal byte counts only while the text is pure ASCII. The cast matters: where char
  // is signed, a byte from 0x80 up would be negative and slip under the limit.
  for (const char c : adif) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
  // The reader is strict: it refuses what breaks the rules.
  EXPECT_NE(testing::ReadAdifStrictly("<EOH><FREQ:3>7.4<EOR>").error, "");
  // The length 3 is right, as the accented letter takes two bytes, so what gets this refused is
  // the non-ASCII text.
  EXPECT_NE(testing::ReadAdifStrictly("x<EOH><QSO_DATE:8>20270103<TIME_ON:4>2107<FREQ:3>7.4<MODE:2>AM<COMMENT:3>\xC3\xA1x<EOR>").error, "");
  // Nine characters are announced but only six are left, the end mark included.
  EXPECT_NE(testing::ReadAdifStrictly("x<EOH><QSO_DATE:8>20270103<TIME_ON:4>2107<FREQ:3>7.4<MODE:2>AM<COMMENT:9>x<EOR>").error, "");
  // The same record without COMMENT reads, which pins the two refusals above on that field.
  EXPECT_EQ(testing::ReadAdifStrictly("x<EOH><QSO_DATE:8>20270103<TIME_ON:4>2107<FREQ:3>7.4<MODE:2>AM<EOR>").error, "");
}

TEST(Logbook, ClubLines) {
  Reception usb = Wbcq();
  usb.mode = "USB";
  usb.dial_hz = 5505500;
  usb.station = "";
  usb.language = "";
  usb.target = "";
  usb.site = "";
  usb.report = "343";
  usb.s_units = "";
  usb.remarks = "VOLMET\r\nweather";
  Reception sited = Wbcq();
  sited.site = "/UZB";
  struct Case {
    const char* name;
    Reception r;
    const char* line;
  } cases[] = {
      {"full", Wbcq(), "7490 2107 WBCQ The Planet, E, to NAm, S9+32, talk show. SINPO 45444. 2027-01-03\n"},
      {"site", sited, "7490 2107 WBCQ The Planet, E, to NAm, via /UZB, S9+32, talk show. SINPO 45444. 2027-01-03\n"},
      {"unidentified_usb", usb, "5505.5 2107 Unidentified, USB, VOLMET  weather. SIO 343. 2027-01-03\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frequency is in kHz with a decimal only where needed: 5505500 Hz gives 5505.5, 7490000
    // gives 7490. Empty parts vanish with their commas, except the station, which becomes
    // Unidentified. CR and LF turn into a space each, hence the two spaces after VOLMET, so a
    // reception stays on one line.
    EXPECT_EQ(ClubLine(c.r), c.line);
  }
}

}  // namespace
}  // namespace korvanta
