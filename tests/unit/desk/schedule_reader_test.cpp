// The schedule reader against lines of the EiBi CSV form, one case a row.
#include <gtest/gtest.h>

#include <string>

#include "desk/schedule_reader.h"

namespace korvanta {
namespace {

const std::string kHeader =
    "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;"
    "Stop:60;\n";

// The fields after read have defaults, so a row for a refused line needs only its name, its text
// and false.
struct ReadCase {
  const char* name;
  const char* line;
  bool read;  // false: skipped and counted
  // The file gives kHz with decimals, this is whole hertz: 9420.25 becomes 9420250.
  std::int64_t hz = 0;
  // An end below the start means past midnight: 2330-0030 is 1410 to 30. An end of 2400 or 0000 is
  // 1440, so 2300-0000 does not look like such a span. Equal times stand for one minute, 1241-1241
  // giving 761 to 762.
  int start = 0, end = 0;  // minutes
  // One bit for each day, added up: Mo-Fr is 1+2+4+8+16 = 0x1F. Ranges may run over the week's
  // end, so Sa-Mo is 32+64+1 = 0x61. An empty Days field means every day, 0x7F.
  unsigned weekdays = 0;
  // Set by a word in Days, such as irr, alt, Test or spur. The weekdays then stay at 0x7F, so the
  // entry can be found on any day but is marked as uncertain.
  bool irregular = false;
  // 0 means the field gives no date. The month comes first once read, so dates within a year
  // compare as plain numbers: 0111 in the file, 1 November, becomes 1101.
  int start_date = 0, stop_date = 0;
};

// Weekday bits: Mo 1, Tu 2, We 4, Th 8, Fr 16, Sa 32, Su 64.
const ReadCase kReadCases[] = {
    {"daily_all_day", "5000;0000-2400;;USA;WWV Fort Collins;-TS;Am;;1;;", true, 5000000, 0, 1440,
     0x7F, false, 0, 0},
    {"decimal_khz", "16.4;0000-2400;;NOR;JXN Marine;;NEu;no;1;;", true, 16400, 0, 1440, 0x7F,
     false, 0, 0},
    {"two_decimals", "9420.25;1700-1800;;GRC;Voice of Greece;Gr;Eu;;1;;", true, 9420250, 1020,
     1080, 0x7F, false, 0, 0},
    {"range_mo_fr", "6070;1200-1300;Mo-Fr;CAN;CFRX;E;ENA;;1;;", true, 6070000, 720, 780, 0x1F,
     false, 0, 0},
    {"names_sa_su", "6070;1200-1300;Sa,Su;CAN;CFRX;E;ENA;;1;;", true, 6070000, 720, 780, 0x60,
     false, 0, 0},
    {"names_run_together", "6070;1200-1300;SaSu;CAN;CFRX;E;ENA;;1;;", true, 6070000, 720, 780,
     0x60, false, 0, 0},
    {"range_over_week_end", "6070;1200-1300;Sa-Mo;CAN;CFRX;E;ENA;;1;;", true, 6070000, 720, 780,
     0x61, false, 0, 0},
    {"digits_1245", "7325;1900-2000;1245;G;BBC;E;Eu;;1;;", true, 7325000, 1140, 1200, 0x1B, false,
     0, 0},
    {"digit_7_is_sunday", "7325;1900-2000;7;G;BBC;E;Eu;;1;;", true, 7325000, 1140, 1200, 0x40,
     false, 0, 0},
    {"digit_range", "7325;1900-2000;2-4;G;BBC;E;Eu;;1;;", true, 7325000, 1140, 1200, 0x0E, false,
     0, 0},
    {"mixed_case_names", "7325;1900-2000;mo,WE;G;BBC;E;Eu;;1;;", true, 7325000, 1140, 1200, 0x05,
     false, 0, 0},
    {"word_irr", "3310;2300-0100;irr;BOL;R Mosoj Chaski;Qu;SAm;;1;;", true, 3310000, 1380, 60,
     0x7F, true, 0, 0},
    {"word_alt", "3310;2300-0100;alt;BOL;R Mosoj Chaski;Qu;SAm;;1;;", true, 3310000, 1380, 60,
     0x7F, true, 0, 0},
    {"past_midnight", "11530;2330-0030;;KRE;KCBS;K;EAs;;1;;", true, 11530000, 1410, 30, 0x7F,
     false, 0, 0},
    // 6200;1241-1241;;CHN;Voice of Jinling in the real season: that minute.
    {"one_minute", "6200;1241-1241;;CHN;Voice of Jinling;C;TWN;nj;1;;[1125]", true, 6200000, 761,
     762, 0x7F, false, 0, 0},
    {"ends_at_0000", "11530;2300-0000;;KRE;KCBS;K;EAs;;1;;", true, 11530000, 1380, 1440, 0x7F,
     false, 0, 0},
    // Dates are DDMM in the file, month x 100 + day once read.
    {"validity_dates", "9400;1800-1900;;BUL;R Bulgaria;E;Eu;;1;0111;1503", true, 9400000, 1080,
     1140, 0x7F, false, 1101, 315},
    {"start_only", "9400;1800-1900;;BUL;R Bulgaria;E;Eu;;1;0111;", true, 9400000, 1080, 1140, 0x7F,
     false, 1101, 0},
    {"ddmm_past_twelve", "9400;1800-1900;;BUL;R Bulgaria;E;Eu;;1;2610;3011", true, 9400000, 1080,
     1140, 0x7F, false, 1026, 1130},
    {"leap_day", "9400;1800-1900;;BUL;R Bulgaria;E;Eu;;1;2902;", true, 9400000, 1080, 1140, 0x7F,
     false, 229, 0},
    {"word_test", "9835;1600-1630;Test;VTN;Voice of Vietnam;E;Eu;s;6;2703;3103", true, 9835000,
     960, 990, 0x7F, true, 327, 331},
    {"word_spur", "5871;1900-0400;spur;CLA;Iran International TV;FS;IRN;/BUL-s;6;2903;1104[0426]",
     true, 5871000, 1140, 240, 0x7F, true, 329, 411},
    {"trailing_fields_left_off", "9400;1800-1900;;BUL;R Bulgaria;E;Eu", true, 9400000, 1080, 1140,
     0x7F, false, 0, 0},
    {"crlf_line_end", "9400;1800-1900;;BUL;R Bulgaria;E;Eu;;1;;\r", true, 9400000, 1080, 1140,
     0x7F, false, 0, 0},
    {"blanks_around_numbers", " 9400 ; 1800-1900 ; Mo ;BUL;R Bulgaria;E;Eu;;1;;", true, 9400000,
     1080, 1140, 0x01, false, 0, 0},
    // Lines that cannot be read.
    {"khz_not_a_number", "abc;0000-2400;;USA;X;E;Am;;1;;", false},
    {"khz_zero", "0;0000-2400;;USA;X;E;Am;;1;;", false},
    {"khz_negative", "-5000;0000-2400;;USA;X;E;Am;;1;;", false},
    {"khz_two_points", "50.0.1;0000-2400;;USA;X;E;Am;;1;;", false},
    {"time_without_dash", "5000;00002400;;USA;X;E;Am;;1;;", false},
    {"hour_25", "5000;2500-2600;;USA;X;E;Am;;1;;", false},
    {"minute_60", "5000;1260-1300;;USA;X;E;Am;;1;;", false},
    {"starts_at_2400", "5000;2400-0100;;USA;X;E;Am;;1;;", false},
    {"digit_8", "5000;1200-1300;128;USA;X;E;Am;;1;;", false},
    {"unknown_day_range", "5000;1200-1300;Mo-Xx;USA;X;E;Am;;1;;", false},
    {"date_month_13", "5000;1200-1300;;USA;X;E;Am;;1;0113;", false},
    {"date_april_31", "5000;1200-1300;;USA;X;E;Am;;1;;3104", false},
    {"date_read_as_mmdd", "5000;1200-1300;;USA;X;E;Am;;1;1226;", false},
    {"one_date_feb_30", "5000;1200-1300;30Feb;USA;X;E;Am;;1;;", false},
    {"one_date_no_month", "5000;1200-1300;3Xyz;USA;X;E;Am;;1;;", false},
    {"sixth_week", "5000;1200-1300;6.Sa;USA;X;E;Am;;1;;", false},
    {"last_of_nothing", "5000;1200-1300;Last9;USA;X;E;Am;;1;;", false},
    {"stop_open_bracket", "5000;1200-1300;;USA;X;E;Am;;1;;[0326", false},
    {"stop_empty_brackets", "5000;1200-1300;;USA;X;E;Am;;1;;[]", false},
    {"stop_words_after_date", "5000;1200-1300;;USA;X;E;Am;;1;;3108 soon", false},
    {"stop_tag_without_date", "5000;1200-1300;;USA;X;E;Am;;1;;f", false},
    {"too_few_fields", "5000;1200-1300;;USA", false},
    {"not_csv_at_all", "\x01\x02\xff garbage", false},
};

TEST(ScheduleReader, EachLineFormReadsOrIsSkippedAndCounted) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    // Each row is read as a schedule of its own, so a fault in one cannot hide or shift another.
    const Schedule s = ReadSchedule(kHeader + c.line + "\n");
    if (!c.read) {
      EXPECT_TRUE(s.entries.empty());
      EXPECT_EQ(s.skipped, 1);
      // Lines count from 1 and the header is one of them, though it is not counted as skipped.
      EXPECT_EQ(s.first_skipped_line, 2);
      // There is no entry to look at, so the checks below must not run for a refused row.
      continue;
    }
    // A failure here leaves the whole test, not just this row, because entries[0] would not exist;
    // the rows after it are then not tried.
    ASSERT_EQ(s.entries.size(), 1u);
    EXPECT_EQ(s.skipped, 0);
    const ScheduleEntry& e = s.entries[0];
    EXPECT_EQ(e.hz, c.hz);
    EXPECT_EQ(e.start_minute, c.start);
    EXPECT_EQ(e.end_minute, c.end);
    EXPECT_EQ(e.weekdays, c.weekdays);
    EXPECT_EQ(e.irregular, c.irregular);
    EXPECT_EQ(e.start_date, c.start_date);
    EXPECT_EQ(e.stop_date, c.stop_date);
    // The entry remembers its line in the file, with the header counted.
    EXPECT_EQ(e.line, 2);
  }
}

// The forms of Days and Stop the real seasons have, each as a real line.
struct FormCase {
  const char* line;
  // Month x 100 + day for an entry on a single date, so 22Jun is 622, or 0 for none. The weekdays
  // stay at 0x7F, which leaves the date alone to decide.
  int only_date;
  // Which of the month's weekdays is meant: 1 for the first, -1 for the last, 0 for no such limit.
  // The weekday itself is in the bits, so Last7 gives -1 with 0x40, Sunday.
  int week_of_month;
  unsigned weekdays;
  // Taken from the first four digits of Stop. It is 0 when Stop is empty or holds only a bracketed
  // mark, so a mark such as [0923] does not end the entry's validity.
  int stop_date;
  // What follows the date in Stop, brackets included: 1104[0426] splits into 411 and "[0426]",
  // 3107f into 731 and "f". In 28021 the fifth digit is the note, not part of the date.
  const char* stop_note;
};

const FormCase kRealForms[] = {
    {"16.4;0000-2400;;NOR;JXN Noviken Sub comms;;NAO;no;1;;[0923]", 0, 0, 0x7F, 0, "[0923]"},
    {"5130;0000-0500;Su-Mo;USA;WBCQ The Planet;E;NAm;q;1;;[0326]", 0, 0, 0x41, 0, "[0326]"},
    {"5871;1900-0400;spur;CLA;Iran International TV;FS;IRN;/BUL-s;6;2903;1104[0426]", 0, 0, 0x7F,
     411, "[0426]"},
    {"9835;1600-1630;Test;VTN;Voice of Vietnam;E;Eu;s;6;2703;3103", 0, 0, 0x7F, 331, ""},
    {"3330;0000-1410;22Jun;CAN;CHU Ottawa;-TS;NAm;o;6;1306;2206", 622, 0, 0x7F, 622, ""},
    {"6095;1300-1400;1May;D;SM Radio Dessau;D;Eu;n;6;0104;0105", 501, 0, 0x7F, 501, ""},
    {"9999;1200-1300;3Jan;X;Third of January;E;Eu;;1;;", 103, 0, 0x7F, 0, ""},
    {"9999;1200-1300;24Dec;X;Christmas Eve;E;Eu;;1;;", 1224, 0, 0x7F, 0, ""},
    {"1602;0000-1800;1.Sa;FIN;Scandinavian Weekend R.;FI;FIN;v;5;;", 0, 1, 0x20, 0, ""},
    {"6095;1100-1200;2.Su;D;SM Radio Dessau;D;Eu;n;2;;[0626]", 0, 2, 0x40, 0, "[0626]"},
    {"3900;0800-0830;Last7;NZL;NZART Official Broadc.;E;NZL;xx;3;;", 0, -1, 0x40, 0, ""},
    {"19132;1540-1550;Tu,Fr;RUS;E07 Russian Spy Numbers;E;RUS;m;1;0107;3107f", 0, 0, 0x12, 731,
     "f"},
    {"8167;1000-1010;Su;RUS;E06 Russian Spy Numbers;E;RUS;or;1;0102;28021", 0, 0, 0x40, 228, "1"},
};

TEST(ScheduleReader, TheRealFormsOfDaysAndStop) {
  for (const FormCase& c : kRealForms) {
    SCOPED_TRACE(c.line);
    // Most of these lines end in the Stop field, right before the CR, so a CR that is not removed
    // would turn up in stop_note or spoil the date.
    const Schedule s = ReadSchedule(kHeader + c.line + "\r\n");
    ASSERT_EQ(s.entries.size(), 1u);
    const ScheduleEntry& e = s.entries[0];
    EXPECT_EQ(e.only_date, c.only_date);
    EXPECT_EQ(e.week_of_month, c.week_of_month);
    EXPECT_EQ(e.weekdays, c.weekdays);
    EXPECT_EQ(e.stop_date, c.stop_date);
    EXPECT_EQ(e.stop_note, c.stop_note);
  }
}

TEST(ScheduleReader, LineEndsOfEveryKindCountLinesAlike) {
  // A bad line stands between two good ones, so the numbers of both the skipped line and the entry
  // after it depend on right counting.
  const char* const lines[] = {"5000;0000-2400;;USA;WWV;-TS;Am;;1;;", "broken",
                               "10000;0000-2400;;USA;WWV;-TS;Am;;1;;"};
  for (const char* end : {"\n", "\r\n", "\r"}) {
    // For a lone CR, end[1] is the zero that closes the literal, which is how it is told from
    // CRLF.
    SCOPED_TRACE(end[0] == '\r' ? (end[1] ? "CRLF" : "CR") : "LF");
    // The header gets the line end under test in place of its own LF, so that the text uses one
    // kind throughout.
    std::string text = std::string(kHeader.substr(0, kHeader.size() - 1)) + end;
    for (const char* line : lines) text += std::string(line) + end;
    const Schedule s = ReadSchedule(text);
    ASSERT_EQ(s.entries.size(), 2u);
    EXPECT_EQ(s.entries[0].line, 2);
    EXPECT_EQ(s.entries[1].line, 4);
    EXPECT_EQ(s.entries[1].station, "WWV");
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(s.first_skipped_line, 3);
  }
}

TEST(ScheduleReader, TextFieldsKeepTheirBytesAndTheOrderIsByFrequency) {
  // Latin-1 "é" (0xE9), UTF-8 "ü" (C3 BC), a control byte: all kept as
  // written; showing them safely is the printable forms' work.
  const std::string text = kHeader +
                           "9410;0000-2400;;F;R\xE9veil;F;Eu;rem;1;;\n"
                           "6000;0000-2400;;D;M\xC3\xBCnchen\x1B[2J;D;Eu;;1;;\n"
                           "6000;0100-0200;;D;Second at 6000;D;Eu;;1;;\n";
  const Schedule s = ReadSchedule(text);
  ASSERT_EQ(s.entries.size(), 3u);
  // The escape byte is still in the text at this point, so code that prints a station name has to
  // make it printable first.
  EXPECT_EQ(s.entries[0].station, "M\xC3\xBCnchen\x1B[2J");
  // The sort must keep equal frequencies in their order; an unstable one could swap the two
  // entries at 6000.
  EXPECT_EQ(s.entries[1].station, "Second at 6000");  // file order within one frequency
  EXPECT_EQ(s.entries[2].station, "R\xE9veil");
  EXPECT_EQ(s.entries[2].itu, "F");
  EXPECT_EQ(s.entries[2].language, "F");
  EXPECT_EQ(s.entries[2].target, "Eu");
  EXPECT_EQ(s.entries[2].remarks, "rem");
  // First in the file and last after sorting: line holds the place in the file and has nothing to
  // do with the index in entries.
  EXPECT_EQ(s.entries[2].line, 2);
}

TEST(ScheduleReader, BadLinesAreCountedAndNeverStopTheReading) {
  // The text opens with a UTF-8 byte order mark. It must not keep the header from being
  // recognised, or the header would count as a third skipped line.
  const std::string text = "\xEF\xBB\xBF" + kHeader +
                           "5000;0000-2400;;USA;WWV;-TS;Am;;1;;\n"
                           "\n"
                           "broken line\n"
                           "10000;0000-2400;;USA;WWV;-TS;Am;;1;;\n"
                           "15000;9999-2400;;USA;WWV;-TS;Am;;1;;\n"
                           "20000;0000-2400;;USA;WWV;-TS;Am;;1;;";  // no final line end
  const Schedule s = ReadSchedule(text);
  // The third entry is the last line, which has to be read even though no line end closes it.
  EXPECT_EQ(s.entries.size(), 3u);
  EXPECT_EQ(s.skipped, 2);               // the blank line is not a fault
  // The blank line is not counted as skipped but still takes a number: header 1, first entry 2,
  // blank 3, broken 4. The other skipped line is the sixth, with its time of 9999.
  EXPECT_EQ(s.first_skipped_line, 4);
}

TEST(ScheduleReader, AFileWithoutTheHeaderStillReadsFromItsFirstLine) {
  // The first line is judged by its content. Dropping it unread as a header would lose a
  // transmission here.
  const Schedule s = ReadSchedule("5000;0000-2400;;USA;WWV;-TS;Am;;1;;\n");
  ASSERT_EQ(s.entries.size(), 1u);
  EXPECT_EQ(s.entries[0].line, 1);
  // Empty input gives an empty schedule.
  EXPECT_TRUE(ReadSchedule("").entries.empty());
}

}  // namespace
}  // namespace korvanta
