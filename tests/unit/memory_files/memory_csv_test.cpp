// Memories in and out: CSV rows, the mapping onto the panel's modes,
// filters, steps and names, CHIRP's and the plain form both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_files/csv_rows.h"
#include "memory_files/memory_csv.h"
#include "memory_files/settings_memories.h"
#include "state/settings_reader.h"
#include "state/settings_text.h"
#include "state/tables.h"

namespace korvanta::memory_files {
namespace {

const std::string kChirpHeaderLine =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
    "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n";

// A CHIRP row with the tone columns as CHIRP fills them.
std::string ChirpLine(const std::string& location, const std::string& name, const std::string& mhz,
                      const std::string& mode, const std::string& step = "5.00") {
  // Fourteen filled or empty fields up to the step, then seven commas for the seven empty ones,
  // make the header's 21 columns. Nothing is quoted here, so a caller whose name holds a comma or
  // quote must pass it already quoted.
  return location + "," + name + "," + mhz + ",,0.000000,,88.5,88.5,023,NN,023,Tone->Tone," + mode + "," + step +
         ",,,,,,,\r\n";
}

TEST(CsvRows, QuotesLineEndsAndOddRows) {
  // The byte order mark stands in a literal of its own because the "a" after it would otherwise be
  // read as part of the hex escape. The text mixes CRLF, LF and a lone CR as line ends.
  const CsvText csv = ReadCsv("\xEF\xBB\xBF" "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\r\n1,\"two\nlines\",3\nx\ry,\n\"\"");
  ASSERT_FALSE(csv.problem);
  ASSERT_EQ(csv.rows.size(), 4u);  // the last line, one empty field, is as blank as an empty line
  EXPECT_EQ(csv.rows[0].fields, (std::vector<std::string>{"a", "b,c", "say \"hi\""}));
  EXPECT_EQ(csv.rows[1].line, 3);
  EXPECT_EQ(csv.rows[1].fields, (std::vector<std::string>{"1", "two\nlines", "3"}));
  EXPECT_EQ(csv.rows[2].line, 5);
  EXPECT_EQ(csv.rows[2].fields, (std::vector<std::string>{"x"}));
  // A comma at the end of a line means one more, empty field.
  EXPECT_EQ(csv.rows[3].fields, (std::vector<std::string>{"y", ""}));
  // The line named is the one where the quote opens, not the one where the text runs out.
  EXPECT_EQ(ReadCsv("a,\"open\r\n").problem, "a quoted field that begins on line 1 never ends");
  // A quote opens a quoted field only at the field's start. Further in, it is an ordinary
  // character, and the next comma still ends the field.
  EXPECT_EQ(ReadCsv("a b\"c,d").rows[0].fields, (std::vector<std::string>{"a b\"c", "d"}));
}

TEST(CsvRows, WritingQuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvLine({"1", "BBC", "9.580000"}), "1,BBC,9.580000\r\n");
  // Four things call for quotes here: a comma, a quote (which is also doubled), a leading space
  // and a line end. An empty field stays bare, which leaves the trailing comma.
  EXPECT_EQ(CsvLine({"a,b", "say \"x\"", " pad", "two\nlines", ""}),
            "\"a,b\",\"say \"\"x\"\"\",\" pad\",\"two\nlines\",\r\n");
}

struct ModeCase {
  const char* mode;
  const char* panel_mode;  // nullptr: left out
  // The filter's number in the receiver's table, held as a float like the setting; it is not a
  // width in hertz.
  float filter;
  float bfo;
};

TEST(ChirpImport, EachModeAndItsFilter) {
  // Modes match in any letter case, and an empty one counts as AM. NAM becomes AM on filter 0
  // instead of 33, and CWR becomes plain CW, so its sideband choice is lost.
  const ModeCase cases[] = {
      {"AM", "AM", 33, 0},    {"NAM", "AM", 0, 0},   {"USB", "USB", 14, 0}, {"LSB", "LSB", 14, 0},
      {"CW", "CW", 28, 600},  {"CWR", "CW", 28, 600}, {"usb", "USB", 14, 0}, {"", "AM", 33, 0},
      {"FM", nullptr, 0, 0},  {"NFM", nullptr, 0, 0}, {"WFM", nullptr, 0, 0}, {"DV", nullptr, 0, 0},
      {"RTTY", nullptr, 0, 0},
  };
  for (const ModeCase& c : cases) {
    // A fresh one-row file for each mode, so that a refused mode shows up as an empty list of
    // memories and exactly one entry in left_out.
    const MemoryFile file = ReadMemoryFile(kChirpHeaderLine + ChirpLine("1", "X1", "7.100000", c.mode));
    if (c.panel_mode == nullptr) {
      EXPECT_TRUE(file.memories.empty()) << c.mode;
      // Asserted, not expected: the lines below index the entry and must not run when there is
      // none.
      ASSERT_EQ(file.left_out.size(), 1u) << c.mode;
      EXPECT_EQ(file.left_out[0].reason,
                "mode " + std::string(c.mode) + ": the receiver has AM, USB, LSB and CW only");
      // The entry is described with the file's own text, so the frequency keeps its six decimals.
      EXPECT_EQ(file.left_out[0].what, "Location 1, X1, 7.100000");
      continue;
    }
    ASSERT_EQ(file.memories.size(), 1u) << c.mode;
    const ReceiverSettings& s = file.memories[0].memory.settings;
    EXPECT_EQ(s.mode_name, c.panel_mode) << c.mode;
    EXPECT_EQ(s.filter, c.filter) << c.mode;
    EXPECT_EQ(s.bfo_offset, c.bfo) << c.mode;
    EXPECT_EQ(s.frequency, 7.1f) << c.mode;
    // CHIRP gives the step in kHz and the settings hold MHz, so the default "5.00" turns into
    // 0.005.
    EXPECT_EQ(s.step, 0.005f) << c.mode;
  }
}

TEST(PlainImport, WidthsGoToTheNearestOfTheFilters) {
  struct WidthCase {
    const char* bandwidth;
    float filter;
  };
  // 2500 is 50 from 2550 and 100 from 2400; 7000 and 3150 lie halfway and
  // take the first in table order (6000 is number 0, 3300 number 9).
  const WidthCase cases[] = {{"2400", 14}, {"2500", 13}, {"7000", 0}, {"3150", 9},
                             {"10000", 33}, {"100", 32}, {"8000", 33}, {"", 33}};
  for (const WidthCase& c : cases) {
    // The Filter field between the two commas is left empty, so that the width alone decides. An
    // empty width as well falls back to filter 33, the usual one for AM.
    const std::string file = "Number,Name,Frequency,Mode,Filter,Bandwidth\r\n1,X,9.58,AM,," +
                             std::string(c.bandwidth) + "\r\n";
    const MemoryFile read = ReadMemoryFile(file);
    ASSERT_EQ(read.memories.size(), 1u) << c.bandwidth;
    EXPECT_EQ(read.memories[0].memory.settings.filter, c.filter) << c.bandwidth;
  }
  // A filter number, when there is a valid one, wins over a width.
  EXPECT_EQ(ReadMemoryFile("Number,Name,Frequency,Filter,Bandwidth\r\n1,X,9.58,20,8000\r\n")
                .memories[0].memory.settings.filter,
            20);
}

TEST(ChirpImport, NamesAsThePanelKeepsThem) {
  struct NameCase {
    // The text goes into the row unchanged, so outer and doubled quotes in the table are CSV
    // quoting and not part of the name.
    const char* chirp;   // as a CSV field
    const char* panel;
  };
  // A single letter gets brackets, double quotes turn into single ones, and an empty name is
  // replaced by the frequency without trailing zeros. The cut to 17 counts converted characters,
  // not UTF-8 bytes. Typed padding is trimmed, but the spaces that direction marks turn into stay.
  const NameCase cases[] = {
      {"bbc", "BBC"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQ"},
      {"\"He said \"\"hi\"\"\"", "HE SAID 'HI'"},
      {"\"Voice, of X\"", "VOICE, OF X"},
      {"  padded  ", "PADDED"},
      {"A", "(A)"},
      {"b", "(B)"},
      {"", "7.1"},
      // UTF-8 into code page 437: the set's own letters as they are (its
      // lower-case ones stay, as at the panel's Ins), others as the nearest
      // plain letters, the rest as "?".
      {"R\xC3\xA1" "dio Nacional", "R\xA0" "DIO NACIONAL"},
      {"Stra\xC3\x9F" "e \xC3\xBC" "ber \xC3\xA9t\xC3\xA9", "STRA\xE1" "E \x81" "BER \x82T\x82"},
      {"Gy\xC5\x91r \xC5\x81\xC3\xB3" "d\xC5\xBA \xC3\x98", "GYOR L\xA2" "DZ O"},
      {"\xC5\x92uvre \xE2\x80\x9CX\xE2\x80\x9D", "OEUVRE 'X'"},
      {"\xD0\xA0\xD0\xB0\xD0\xB4\xD0\xB8\xD0\xBE \xE2\x98\xBA", "????? ?"},
      {"Ra\xCC\x81" "dio", "RADIO"},  // a decomposed accent leaves its letter
      {"\xE2\x80\xAE" "evil\xE2\x80\xAC", " EVIL "},  // direction marks are no text
      {"R\xE1" "dio", "R\xA0" "DIO"},  // not UTF-8: Windows-1252, as spreadsheets write
      // 18 letters of two UTF-8 bytes, one code each, cut after 17.
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82\x82"},
  };
  for (const NameCase& c : cases) {
    const MemoryFile file = ReadMemoryFile(kChirpHeaderLine + ChirpLine("1", c.chirp, "7.100000", "AM"));
    ASSERT_EQ(file.memories.size(), 1u) << c.chirp;
    EXPECT_EQ(file.memories[0].memory.settings.tag, c.panel) << c.chirp;
  }
}

TEST(ChirpImport, StepsPutTheFrequencyOnTheirGrid) {
  struct StepCase {
    const char* mhz;
    // In kHz as CHIRP writes it, while the two fields below are in MHz.
    const char* tstep;
    float step;       // MHz
    float frequency;  // MHz, as stored
  };
  // The file's step is kept only if the frequency is a whole number of steps. 15582.5 kHz is
  // 3116.5 steps of 5 kHz but 31165 steps of 0.5 kHz, hence 0.0005 MHz. An empty or unreadable
  // step is chosen from the frequency in the same way, so 7074 kHz gets 1 kHz.
  const StepCase cases[] = {
      {"9.580000", "5.00", 0.005f, 9.58f},
      {"9.580000", "10.00", 0.01f, 9.58f},
      {"15.582500", "5.00", 0.0005f, 15.5825f},    // 5 kHz misses it: the largest of the panel's that holds it
      {"7.074000", "12.50", 0.001f, 7.074f},
      {"7.074000", "", 0.001f, 7.074f},
      {"7.074000", "junk", 0.001f, 7.074f},
      {"10.000005", "5.00", 0.00001f, 10.0f},  // no step holds it: down to the 10 Hz grid, as typed
  };
  for (const StepCase& c : cases) {
    const MemoryFile file = ReadMemoryFile(kChirpHeaderLine + ChirpLine("1", "S", c.mhz, "AM", c.tstep));
    ASSERT_EQ(file.memories.size(), 1u) << c.mhz;
    // Compared exactly, as the step must be the same float as the literal; only the frequency
    // below is allowed a tolerance.
    EXPECT_EQ(file.memories[0].memory.settings.step, c.step) << c.mhz << " " << c.tstep;
    // On the grid as the panel puts a typed frequency there, in single
    // precision: within a hertz.
    EXPECT_NEAR(file.memories[0].memory.settings.frequency, c.frequency, 1e-6) << c.mhz << " " << c.tstep;
  }
}

TEST(ChirpImport, WhatCannotBeMappedIsListedInFileOrder) {
  std::string text = kChirpHeaderLine;
  text += ChirpLine("3", "Third", "9.600000", "AM");
  // Both the mode and the frequency of this row are unusable. The reason expected below names the
  // frequency, so that check has to come before the one for the mode.
  text += ChirpLine("1", "Calling", "146.520000", "FM");
  text += "\r\n";                                         // a blank line: nothing
  text += ChirpLine("2", "Low", "0.050000", "AM");
  text += ChirpLine("4", "Bad", "abc", "AM");
  // The missing fields read as empty, so the mode falls back to AM as it does for an empty Mode
  // column.
  text += "5,Short,9.700000\r\n";                         // a short row: the rest empty
  text += ChirpLine("0", "First", "9.500000", "USB");
  const MemoryFile file = ReadMemoryFile(text);
  // Refused rows keep the order of the file, whereas the accepted ones are sorted by their
  // Location: 0, 3, 5.
  ASSERT_EQ(file.left_out.size(), 3u);
  EXPECT_EQ(file.left_out[0].line, 3);
  EXPECT_EQ(file.left_out[0].reason, "146.520000 MHz is outside the receiver's 0.1-30 MHz");
  EXPECT_EQ(file.left_out[1].line, 5);
  EXPECT_EQ(file.left_out[1].reason, "0.050000 MHz is outside the receiver's 0.1-30 MHz");
  EXPECT_EQ(file.left_out[2].line, 6);
  EXPECT_EQ(file.left_out[2].reason, "frequency \"abc\" is not a frequency");
  // Ordered by Location.
  ASSERT_EQ(file.memories.size(), 3u);
  EXPECT_EQ(file.memories[0].memory.settings.tag, "FIRST");
  EXPECT_EQ(file.memories[1].memory.settings.tag, "THIRD");
  EXPECT_EQ(file.memories[2].memory.settings.tag, "SHORT");
  EXPECT_EQ(file.memories[2].memory.settings.mode_name, "AM");
}

TEST(ChirpImport, EntriesPastTheNinetyNinthAreListed) {
  std::string text = kChirpHeaderLine;
  // Two rows more than the 99 memories there is room for, each otherwise valid, so that the count
  // alone can be the reason for leaving them out.
  for (int n = 1; n <= 101; ++n) text += ChirpLine(std::to_string(n), "M" + std::to_string(n), "9.500000", "AM");
  const MemoryFile file = ReadMemoryFile(text);
  EXPECT_EQ(file.memories.size(), 99u);
  ASSERT_EQ(file.left_out.size(), 2u);
  EXPECT_EQ(file.left_out[0].what, "Location 100, M100, 9.500000");
  EXPECT_EQ(file.left_out[0].reason, "past the 99th memory");
  EXPECT_EQ(file.left_out[1].line, 102);
}

TEST(ChirpImport, LineEndsExtraColumnsAndColumnOrderDoNotMatter) {
  const std::string crlf = kChirpHeaderLine + ChirpLine("1", "Bbc", "9.410000", "AM");
  std::string lf = crlf;
  // Erasing one character at the CR leaves the search standing on the LF, so the loop moves on and
  // ends when no pair is left.
  for (std::size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) lf.erase(at, 1);
  std::string cr = crlf;
  // Here the LF goes and the CR stays, giving lines that end in a lone CR.
  for (std::size_t at = cr.find("\r\n"); at != std::string::npos; at = cr.find("\r\n", at)) cr.erase(at + 1, 1);
  // Column names are matched in any case and order. The unknown Bank and Extra columns are
  // ignored, but the quoted comma in Extra must still be parsed as one field.
  const std::string shuffled = "mode,Bank,frequency,NAME,Location,Extra\nAM,2,9.41,Bbc,1,\"x,y\"\n";
  for (const std::string& text : {crlf, lf, cr, shuffled}) {
    const MemoryFile file = ReadMemoryFile(text);
    ASSERT_EQ(file.memories.size(), 1u) << text;
    EXPECT_EQ(file.memories[0].memory.settings.tag, "BBC");
    EXPECT_EQ(file.memories[0].memory.settings.frequency, 9.41f);
    EXPECT_EQ(file.format, MemoryFormat::kChirp);
  }
}

TEST(MemoryFiles, FilesThatAreNeitherFormAreNotUnderstood) {
  // In turn: no text, blank lines only, a header with neither a Location nor a Number column, a
  // single line that is no header, and a good header followed by a quote that never closes.
  for (const char* text : {"", "\r\n\r\n", "Name,Frequency\r\nX,9.5\r\n", "KORVAHST\r\n",
                           "Location,Name,Frequency\r\n1,\"open,9.5\r\n"}) {
    // A file of unknown form throws, unlike a bad row in a known form, which is only listed in
    // left_out.
    EXPECT_THROW(ReadMemoryFile(text), NotUnderstood) << text;
  }
}

// Memories as the panel keeps them, for the writers.
std::vector<ReceiverSettings> TwoMemories() {
  // Built by the reader itself, so these are settings just as an import makes them. The rows are
  // written exactly as the plain writer writes them, which lets the tests expect the same text
  // back.
  const MemoryFile file = ReadMemoryFile(
      "Number,Name,Frequency,Mode,Filter,Bandwidth,BFO,AGC,Step,Volume,LineLevel\r\n"
      "1,BBC,9.58,AM,33,8000,0,MEDIUM,5,48,0\r\n"
      "2,\"VOICE, OF 'X'\",15.5825,USB,14,2400,0,FAST,.5,30,12\r\n");
  std::vector<ReceiverSettings> memories;
  for (const ImportedMemory& m : file.memories) memories.push_back(m.memory.settings);
  return memories;
}

TEST(MemoryFiles, ChirpAndPlainWriters) {
  const std::vector<ReceiverSettings> memories = TwoMemories();
  ASSERT_EQ(memories.size(), 2u);
  // Values other than those of the first memory, to show that these columns are read and not
  // filled from defaults.
  EXPECT_EQ(memories[1].agc_name, "FAST");
  EXPECT_EQ(memories[1].volume, 30);
  EXPECT_EQ(memories[1].line_level, 12);
  // CHIRP has no columns for the filter number, AGC, volume or line level, so they are lost here.
  // Frequencies get six decimals and steps two: .5 kHz is written as 0.50.
  EXPECT_EQ(MemoryFileText(MemoryFormat::kChirp, memories),
            kChirpHeaderLine +
                "1,BBC,9.580000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,\r\n"
                "2,\"VOICE, OF 'X'\",15.582500,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,USB,0.50,,,,,,,\r\n");
  // This equals the text TwoMemories reads. Frequency and step lose trailing zeros, a step below 1
  // has no leading zero, and the width is looked up from the filter number.
  EXPECT_EQ(MemoryFileText(MemoryFormat::kPlain, memories),
            "Number,Name,Frequency,Mode,Filter,Bandwidth,BFO,AGC,Step,Volume,LineLevel\r\n"
            "1,BBC,9.58,AM,33,8000,0,MEDIUM,5,48,0\r\n"
            "2,\"VOICE, OF 'X'\",15.5825,USB,14,2400,0,FAST,.5,30,12\r\n");
}

TEST(MemoryFiles, WritersGiveNamesAsUtf8AndNarrowAmAsNam) {
  // As the panel keeps them: names in code page 437 (a typed or imported
  // "á" is 0xA0, a picture code stands for no text), AM on several filters.
  ReceiverSettings am = TwoMemories()[0];
  struct WriterCase {
    const char* tag;
    // In the CHIRP form AM on filter 33 is written as AM, on 0 or 10 as NAM. Since NAM is read
    // back as filter 0, only the plain form can bring filter 10 back.
    float filter;
    const char* chirp_row;
    const char* plain_row;
  };
  // The two control codes in the last name each become one "?", so the name keeps its length.
  const WriterCase cases[] = {
      {"R\xA0" "DIO NACIONAL", 33,
       "1,R\xC3\xA1" "DIO NACIONAL,9.580000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,5.00,,,,,,,\r\n",
       "1,R\xC3\xA1" "DIO NACIONAL,9.58,AM,33,8000,0,MEDIUM,5,48,0\r\n"},
      {"STRA\xE1" "E \x81" "BER", 0,
       "1,STRA\xC3\x9F" "E \xC3\xBC" "BER,9.580000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NAM,5.00,,,,,,,\r\n",
       "1,STRA\xC3\x9F" "E \xC3\xBC" "BER,9.58,AM,0,6000,0,MEDIUM,5,48,0\r\n"},
      {"X\x01\x7F" "Y", 10,
       "1,X??Y,9.580000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NAM,5.00,,,,,,,\r\n",
       "1,X??Y,9.58,AM,10,3000,0,MEDIUM,5,48,0\r\n"},
  };
  for (const WriterCase& c : cases) {
    // Only the name and filter change from case to case; the rest of each row comes from the first
    // of the two memories.
    am.tag = c.tag;
    am.filter = c.filter;
    EXPECT_EQ(MemoryFileText(MemoryFormat::kChirp, {am}), kChirpHeaderLine + c.chirp_row) << c.tag;
    EXPECT_EQ(MemoryFileText(MemoryFormat::kPlain, {am}),
              std::string("Number,Name,Frequency,Mode,Filter,Bandwidth,BFO,AGC,Step,Volume,LineLevel\r\n") +
                  c.plain_row)
        << c.tag;
  }
}

TEST(MemoryFiles, ImportThenExportGivesTheSameFileThroughTheSettingsFile) {
  // The rows must already be in the form the writer gives: names in capitals, steps that fit their
  // frequency, modes it can write back. 198 kHz, for one, is no multiple of 5 kHz and so has a
  // step of 1.00. Row 7 holds lower-case letters that the panel keeps, and a real "?".
  const std::string chirp = kChirpHeaderLine + ChirpLine("1", "BBC", "9.580000", "AM") +
                            ChirpLine("2", "QRP CW", "7.030000", "CW", "0.50") +
                            ChirpLine("3", "RADIO 4 LW", "0.198000", "AM", "1.00") +
                            ChirpLine("4", "WWV", "10.000000", "AM") +
                            ChirpLine("5", "\"SSB, NET\"", "14.200000", "LSB", "1.00") +
                            ChirpLine("6", "R\xC3\xA1" "DIO NACIONAL", "4.885000", "NAM") +
                            ChirpLine("7", "\xC3\x9F\xC3\xBC\xC3\xA9 ?", "6.005000", "AM");
  for (const MemoryFormat format : {MemoryFormat::kChirp, MemoryFormat::kPlain}) {
    const std::string text = format == MemoryFormat::kChirp
                                 ? chirp
                                 : MemoryFileText(MemoryFormat::kPlain, TwoMemories());
    const MemoryFile file = ReadMemoryFile(text);
    std::vector<ReceiverSettings> memories;
    for (const ImportedMemory& m : file.memories) memories.push_back(m.memory.settings);
    // Into a settings file by the panel's writer, out by its reader.
    LiveSettings live;
    VfoBank vfos;
    // The defaults go into the live settings first, then into VFO A, which is then made current. A
    // settings file starts with the VFO rows, so it needs them filled before any memories.
    ApplyDefaultSettings(live);
    StoreIntoVfoA(live, vfos);
    SwitchToVfoA(live, vfos);
    const std::string settings = SettingsFileText(live, vfos, BankOf(memories));
    // The reader returns an optional; this must hold before it is dereferenced on the next line.
    ASSERT_TRUE(UnderstoodSettings(settings));
    const SettingsContent content = *UnderstoodSettings(settings);
    // Byte equality over the whole way: import, settings file, settings reader, export. A name or
    // number altered at any stage shows up here.
    EXPECT_EQ(MemoryFileText(format, MemoriesOf(content.bank)), text);
  }
}

TEST(SettingsMemories, OnlyFilesThePanelCouldHaveWrittenAreUnderstood) {
  // The first two rows are the VFOs and only the third is a memory, which is why three rows give a
  // count of 1 below.
  const std::string panel =
      "1.39,\"A\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
      "1.39,\"B\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n"
      "9.58,\"BBC\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
  ASSERT_TRUE(UnderstoodSettings(panel));
  EXPECT_EQ(MemoriesOf(UnderstoodSettings(panel)->bank).size(), 1u);
  std::string lf = panel;
  // The search starts from the beginning each time and ends once no CR is left, so each line then
  // ends in LF alone.
  for (std::size_t at = lf.find('\r'); at != std::string::npos; at = lf.find('\r')) lf.erase(at, 1);
  // Keeps the two VFO rows; the loop then adds 120 memories, more than the 99 a bank can hold.
  std::string many = panel.substr(0, panel.find("9.58"));
  for (int n = 0; n < 120; ++n) many += "9.58,\"M\",0,48,48,33306,\"AM\",33,0,\"MEDIUM\",50,.005,0\r\n";
  // Besides the LF and overlong texts: no rows at all, a last row with three fields, and a single
  // space after a comma. Each must be refused whole, with no part of it read.
  for (const std::string& text : {lf, many, std::string("garbage"), panel + "9.6,\"HALF\",0\r\n",
                                  std::string(panel).replace(panel.find("48,48"), 5, "48, 48")}) {
    EXPECT_FALSE(UnderstoodSettings(text)) << text;
  }
}

TEST(SettingsMemories, ChangesBetweenBanks) {
  const std::vector<ReceiverSettings> two = TwoMemories();
  // Banks are compared slot by slot. The memory that moved from 1 to 2 is therefore shown as
  // replaced in slot 1 and new in slot 2, not as moved, and none counts as unchanged.
  EXPECT_EQ(BankChanges(BankOf({two[0]}), BankOf({two[1], two[0]})),
            (std::vector<std::string>{
                "  1  9.58000 AM 8000 Hz BBC  ->  15.58250 USB 2400 Hz VOICE, OF 'X'",
                "  2  (new)  ->  9.58000 AM 8000 Hz BBC",
                "0 memories stay as they were",
            }));
  // A slot filled before and empty now is reported as gone. The closing line has a separate
  // wording for a count of one.
  EXPECT_EQ(BankChanges(BankOf(two), BankOf({two[0]})),
            (std::vector<std::string>{
                "  2  15.58250 USB 2400 Hz VOICE, OF 'X'  ->  (gone)",
                "1 memory stays as it was",
            }));
}

}  // namespace
}  // namespace korvanta::memory_files
