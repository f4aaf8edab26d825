/*
 * Turns a CSV file into receiver memories and back. Reading tells the layout from the header,
 * copies each row's fields as text into a ForeignMemory, and has MapMemory make the memory or give
 * a reason. Accepted entries are then sorted by number and cut at the limit, so refused ones use
 * up no place. A row that fails lands in left_out, while a text that is no CSV, is empty or has no
 * known header throws NotUnderstood. Writing goes the other way, each row following the column
 * order of its header array.
 */
#include "memory_files/memory_csv.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "base/frequency_text.h"
#include "base/terminal_safe_text.h"
#include "memory_files/csv_columns.h"
#include "memory_files/csv_rows.h"
#include "memory_files/name_codes.h"
#include "state/memory_bank.h"
#include "state/tables.h"

namespace korvanta::memory_files {
namespace {

// The reason given to entries past this count spells out "99th", so the two must change together.
constexpr std::size_t kMostMemories = MemoryBank::kLimit - 1;

// The fields this layout lacks stay empty, which MapMemory takes as not given. The duplex note
// goes through `notes` because ForeignMemory has no place for it.
ForeignMemory ChirpMemory(const CsvColumns& c, const CsvRow& row, std::vector<std::string>& notes) {
  ForeignMemory m;
  m.name = c.Field(row, "Name");
  m.frequency = c.Field(row, "Frequency");
  m.mode = c.Field(row, "Mode");
  m.step = c.Field(row, "TStep");
  const std::string duplex = LowerCase(TrimmedField(c.Field(row, "Duplex")));
  if (!duplex.empty() && duplex != "off") notes.push_back("duplex " + TerminalSafeText(duplex) + " ignored: the receiver listens on Frequency");
  return m;
}

ForeignMemory PlainMemory(const CsvColumns& c, const CsvRow& row) {
  ForeignMemory m;
  m.name = c.Field(row, "Name");
  m.frequency = c.Field(row, "Frequency");
  m.mode = c.Field(row, "Mode");
  m.filter = c.Field(row, "Filter");
  m.bandwidth = c.Field(row, "Bandwidth");
  m.bfo = c.Field(row, "BFO");
  m.agc = c.Field(row, "AGC");
  m.step = c.Field(row, "Step");
  m.volume = c.Field(row, "Volume");
  m.line_level = c.Field(row, "LineLevel");
  return m;
}

// The number an entry is ordered by; entries without one come after all
// that have one, in file order.
double OrderOf(const std::string& text) {
  const std::string t = TrimmedField(text);
  char* end = nullptr;
  const double value = std::strtod(t.c_str(), &end);
  // The whole text must be a number: "7" orders by 7, but "7a" stops at the "a" and goes last. The
  // empty text needs its own test, since strtod leaves `end` on its terminator too.
  if (t.empty() || *end != '\0' || !std::isfinite(value)) return HUGE_VAL;
  return value;
}

// The entry as the file names it, safe on a terminal.
std::string Described(const char* number_column, const std::string& number, const ForeignMemory& m) {
  auto shown = [](const std::string& field, const char* none) {
    return TrimmedField(field).empty() ? std::string(none) : TerminalSafeText(TrimmedField(field));
  };
  std::string text = std::string(number_column) + " " + shown(number, "(none)");
  if (!TrimmedField(m.name).empty()) text += ", " + shown(m.name, "");
  return text + ", " + shown(m.frequency, "(no frequency)");
}

std::string Khz(float step_mhz) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(step_mhz) * 1000);
  return text;
}

// Rounds because a float seldom holds the exact frequency: 9.58 is stored as about 9.57999992,
// which truncation would make 9579999 Hz, not 9580000.
std::int64_t Hz(float mhz) { return std::llround(static_cast<double>(mhz) * 1e6); }

float FilterWidth(const ReceiverSettings& s) {
  const int filter = static_cast<int>(std::lround(s.filter));
  // Zero stands for a number outside the table; ChirpMode tests for it, so such an AM memory stays
  // AM.
  if (filter < 0 || filter >= static_cast<int>(kFilterTable.size())) return 0;
  return kFilterTable[static_cast<std::size_t>(filter)];
}

// CHIRP keeps no width, only AM and narrow AM: an AM memory on any filter
// narrower than the normal 8000 Hz one is NAM, which comes back as 6000 Hz.
// The settings file's texts go out cleaned, as the names do: an export may
// be read on a terminal.
std::string ChirpMode(const ReceiverSettings& s) {
  if (s.mode_name == "AM" && FilterWidth(s) > 0 && FilterWidth(s) < kFilterTable.back()) return "NAM";
  return TerminalSafeText(s.mode_name);
}

std::vector<std::string> ChirpRow(int number, const ReceiverSettings& s) {
  // Values go by position and must match kChirpHeader's 21 columns.
  return {std::to_string(number), NameToUtf8(s.tag), MhzText(Hz(s.frequency), 6), "", "0.000000", "", "88.5",
          "88.5", "023", "NN", "023", "Tone->Tone", ChirpMode(s), Khz(s.step), "", "", "", "", "", "", ""};
}

std::vector<std::string> PlainRow(int number, const ReceiverSettings& s) {
  const float width = FilterWidth(s);
  return {std::to_string(number),
          NameToUtf8(s.tag),
          FileNumberText(s.frequency),
          TerminalSafeText(s.mode_name),
          FileNumberText(s.filter),
          FileNumberText(width),
          FileNumberText(s.bfo_offset),
          TerminalSafeText(s.agc_name),
          FileNumberText(static_cast<float>(static_cast<double>(s.step) * 1000)),
          FileNumberText(s.volume),
          FileNumberText(s.line_level)};
}

}  // namespace

MemoryFile ReadMemoryFile(std::string_view text) {
  const CsvText csv = ReadCsv(text);
  if (csv.problem) throw NotUnderstood("not CSV: " + *csv.problem);
  if (csv.rows.empty()) throw NotUnderstood("the file is empty");
  const CsvColumns columns(csv.rows.front());
  MemoryFile file;
  const char* number_column = nullptr;
  // Tested first, so a header that fits both layouts is read as CHIRP's.
  if (columns.Has("Location") && columns.Has("Frequency")) {
    file.format = MemoryFormat::kChirp;
    number_column = "Location";
  } else if (columns.Has("Number") && columns.Has("Frequency") && columns.Has("Filter")) {
    file.format = MemoryFormat::kPlain;
    number_column = "Number";
  } else {
    throw NotUnderstood("its first line is not the header of a CHIRP CSV (Location,Name,Frequency,...) "
                        "or of korvanta-mem's own CSV (Number,Name,Frequency,Mode,Filter,...)");
  }

  struct Candidate {
    double order;
    std::string what;
    ImportedMemory imported;
  };
  std::vector<Candidate> taken;
  for (auto row = std::next(csv.rows.begin()); row != csv.rows.end(); ++row) {
    std::vector<std::string> notes;
    const ForeignMemory foreign =
        file.format == MemoryFormat::kChirp ? ChirpMemory(columns, *row, notes) : PlainMemory(columns, *row);
    const std::string number = columns.Field(*row, number_column);
    const std::string what = Described(number_column, number, foreign);
    Mapping mapping = MapMemory(foreign);
    if (!mapping.memory) {
      file.left_out.push_back({row->line, what, mapping.unmapped.reason});
      continue;
    }
    // The row's own notes go in front of those MapMemory made.
    mapping.memory->notes.insert(mapping.memory->notes.begin(), notes.begin(), notes.end());
    taken.push_back({OrderOf(number), what, {row->line, std::move(*mapping.memory), 0}});
  }
  // Stable, so equal numbers, and entries without one, keep their file order: 5, blank, 2 becomes
  // 2, 5, blank.
  std::stable_sort(taken.begin(), taken.end(),
                   [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
  for (std::size_t i = 0; i < taken.size(); ++i) {
    // The cut comes after the sort, so the highest numbers drop out, wherever they stand in the
    // file.
    if (i < kMostMemories) {
      file.memories.push_back(std::move(taken[i].imported));
    } else {
      file.left_out.push_back({taken[i].imported.line, taken[i].what, "past the 99th memory"});
    }
  }
  // Refused rows were added in file order, but those past the limit followed in number order;
  // sorting by line merges the two.
  std::stable_sort(file.left_out.begin(), file.left_out.end(),
                   [](const LeftOut& a, const LeftOut& b) { return a.line < b.line; });
  return file;
}

std::string MemoryFileText(MemoryFormat format, const std::vector<ReceiverSettings>& memories) {
  std::vector<std::string> header;
  if (format == MemoryFormat::kChirp) {
    header.assign(std::begin(kChirpHeader), std::end(kChirpHeader));
  } else {
    header.assign(std::begin(kPlainHeader), std::end(kPlainHeader));
  }
  std::string text = CsvLine(header);
  for (std::size_t i = 0; i < memories.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    text += CsvLine(format == MemoryFormat::kChirp ? ChirpRow(number, memories[i]) : PlainRow(number, memories[i]));
  }
  return text;
}

}  // namespace korvanta::memory_files
