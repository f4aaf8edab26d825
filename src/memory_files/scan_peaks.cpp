/*
 * Turns a scan's CSV text into AM memories and joins them to the memories already held. The header
 * decides the route: peak rows are used as they stand, while readings are cut down to one pass and
 * searched for peaks, and from there both kinds share the same naming and mapping. A row or peak
 * that fails goes to left_out with its line and a reason, and the rest carry on. WithAdded comes
 * after ReadScanPeaks, whose memories still have the number 0.
 */
#include "memory_files/scan_peaks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/frequency_text.h"
#include "base/terminal_safe_text.h"
#include "memory_files/csv_columns.h"
#include "memory_files/csv_rows.h"
#include "memory_files/name_codes.h"
#include "desk/utc_time.h"
#include "scan/peaks.h"
#include "scan/schedule_names.h"
#include "state/memory_bank.h"

namespace korvanta::memory_files {
namespace {

// MemoriesOf counts from entry 1 of the bank, so entry 0 takes up one place of the limit.
constexpr std::size_t kMostMemories = MemoryBank::kLimit - 1;

// A field, without its blanks, under a column's name.
std::string Field(const CsvColumns& at, const CsvRow& row, const char* name) {
  return TrimmedField(at.Field(row, name));
}

// Digits only, so a sign, a decimal point or a unit is refused; the "Hz" put behind them makes
// "7100000" read as hertz.
std::optional<std::int64_t> Hz(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return ParseFrequencyHz(text + "Hz");
}

// strtod stops at the first character it cannot use, so "-73.5 dB" fails on what is left over.
// Empty text would otherwise pass as 0, and "inf" and "nan" are numbers to strtod, hence the other
// two tests.
std::optional<double> Db(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

struct Peak {
  int line = 0;
  std::int64_t hz = 0;
  std::int64_t step_hz = 0;  // 0: none known
  std::string station;
  std::optional<std::int64_t> utc_ms;
};

// "2026-12-26T03:04:05.120Z", as korvanta-scan writes its times.
std::optional<std::int64_t> UtcMs(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  char end = 0;
  if (text.size() != 24 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &year, &month, &day, &hour,
                                       &minute, &second, &ms, &end) != 8 || end != 'Z') {
    return std::nullopt;
  }
  // Second 60 is let through for a leap second and counts as the first second of the next minute.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  const std::int64_t days = DaysFromCivil({year, month, day});
  // 03:04:05.120 is 184 minutes, so 11,040,000 + 5,000 + 120 = 11,045,120 ms past midnight.
  return ((days * 24 + hour) * 60 + minute) * 60'000 + second * 1000 + ms;
}

// The last pass that measured as many points as the first (a pass starts
// again at the first frequency); the only pass when there is one.
std::vector<std::size_t> LastCompletePass(const std::vector<std::int64_t>& hz) {
  // Each pass holds indexes into `hz`, not frequencies. With 100, 200, 300, 100, 200 the passes
  // are {0, 1, 2} and {3, 4}; the second is shorter than the first, so {0, 1, 2} is returned.
  std::vector<std::vector<std::size_t>> passes;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    if (passes.empty() || (i > 0 && hz[i] == hz.front())) passes.emplace_back();
    passes.back().push_back(i);
  }
  if (passes.empty()) return {};
  for (auto pass = passes.rbegin(); pass != passes.rend(); ++pass) {
    if (pass->size() == passes.front().size()) return *pass;
  }
  return passes.front();
}

std::string Described(const Peak& p) {
  return "peak " + MhzText(p.hz, 6) + (p.station.empty() ? "" : ", " + TerminalSafeText(p.station));
}

}  // namespace

std::optional<ScanFile> ScanFileOf(std::string_view text) {
  const CsvText csv = ReadCsv(text);
  if (csv.problem || csv.rows.empty()) return std::nullopt;
  const CsvColumns at(csv.rows.front());
  if (!at.Has("frequency_hz") || !at.Has("db")) return std::nullopt;
  // Tested before "raw", so a file with all of these columns counts as peaks.
  if (at.Has("station") && at.Has("step_hz")) return ScanFile::kPeaks;
  if (at.Has("raw")) return ScanFile::kReadings;
  return std::nullopt;
}

MemoryFile ReadScanPeaks(std::string_view text, const scan::StationNames* names) {
  const CsvText csv = ReadCsv(text);
  const std::optional<ScanFile> kind = ScanFileOf(text);
  if (!kind) throw NotUnderstood("not a file of korvanta-scan's (frequency_hz,utc,db,step_hz,station or frequency_hz,utc,raw,db)");
  const CsvColumns at(csv.rows.front());
  MemoryFile file;
  std::vector<Peak> peaks;
  // These four grow together, one entry for each readable row, so one index finds a reading's
  // line, frequency, level and time.
  std::vector<int> lines;
  std::vector<std::int64_t> hz;
  std::vector<double> db;
  std::vector<std::optional<std::int64_t>> utc;
  for (auto row = std::next(csv.rows.begin()); row != csv.rows.end(); ++row) {
    const std::string hz_text = Field(at, *row, "frequency_hz");
    const std::optional<std::int64_t> row_hz = Hz(hz_text);
    const std::optional<double> row_db = Db(Field(at, *row, "db"));
    if (!row_hz || !row_db) {
      // When both fields are bad, the reason given is the frequency's.
      file.left_out.push_back({row->line, "frequency_hz " + TerminalSafeText(hz_text),
                               row_hz ? "db is not a number" : "frequency_hz is not a whole number of hertz"});
      continue;
    }
    if (*kind == ScanFile::kPeaks) {
      const std::optional<std::int64_t> step = Hz(Field(at, *row, "step_hz"));
      // An unreadable step or time does not cost the peak its place: the step becomes 0, and
      // without a time no schedule is asked for a name.
      peaks.push_back({row->line, *row_hz, step.value_or(0), Field(at, *row, "station"), UtcMs(Field(at, *row, "utc"))});
    } else {
      lines.push_back(row->line);
      hz.push_back(*row_hz);
      db.push_back(*row_db);
      utc.push_back(UtcMs(Field(at, *row, "utc")));
    }
  }
  if (*kind == ScanFile::kReadings) {
    // Rows left out above are missing here, so a later pass with one unreadable row is shorter
    // than a full first pass and is passed over.
    const std::vector<std::size_t> pass = LastCompletePass(hz);
    std::vector<double> pass_db;
    for (const std::size_t i : pass) pass_db.push_back(db[i]);
    // The distance between the pass's first two points, made positive for a scan that runs
    // downwards; a single point gives no step.
    const std::int64_t step = pass.size() > 1 ? std::llabs(hz[pass[1]] - hz[pass[0]]) : 0;
    for (const std::size_t p : scan::StrongestPeaks(pass_db, scan::kPeaksShown, scan::kPeakRiseDb)) {
      // `p` counts within the pass, so pass[p] leads back to the reading's place in the whole
      // file.
      peaks.push_back({lines[pass[p]], hz[pass[p]], step, "", utc[pass[p]]});
    }
  }
  for (Peak& peak : peaks) {
    if (peak.station.empty() && names != nullptr && peak.utc_ms) {
      peak.station = names->NameAt(peak.hz, scan::PeakToleranceHz(peak.step_hz), *peak.utc_ms);
    }
    ForeignMemory foreign;
    foreign.name = peak.station;
    foreign.frequency = MhzText(peak.hz, 6);
    foreign.mode = "AM";
    // The scan's step, in kHz as memory files give it, when its grid holds the peak.
    if (peak.step_hz > 0) foreign.step = FileNumberText(static_cast<float>(static_cast<double>(peak.step_hz) / 1000));
    Mapping mapping = MapMemory(foreign);
    if (!mapping.memory) {
      file.left_out.push_back({peak.line, Described(peak), mapping.unmapped.reason});
      continue;
    }
    file.memories.push_back({peak.line, std::move(*mapping.memory), 0});
  }
  // Unreadable rows were listed first and unmapped peaks after them by strength; sorting puts both
  // in the file's order.
  std::stable_sort(file.left_out.begin(), file.left_out.end(),
                   [](const LeftOut& a, const LeftOut& b) { return a.line < b.line; });
  return file;
}

std::vector<ReceiverSettings> WithAdded(const std::vector<ReceiverSettings>& existing,
                                        std::vector<ImportedMemory>& additions, std::vector<LeftOut>& left_out) {
  std::vector<ReceiverSettings> memories = existing;
  std::vector<ImportedMemory> taken;
  // Rounded to whole hertz, so that frequencies are compared as integers and not as floating-point
  // megahertz.
  auto hz = [](const ReceiverSettings& s) { return std::llround(static_cast<double>(s.frequency) * 1e6); };
  for (ImportedMemory& addition : additions) {
    const ReceiverSettings& s = addition.memory.settings;
    const std::string what = "peak " + MhzText(hz(s), 6) + ", " + NameToUtf8(s.tag);
    // `memories` already holds the additions taken so far, so a second peak on the same frequency
    // and mode is refused too.
    const auto same = std::find_if(memories.begin(), memories.end(), [&](const ReceiverSettings& m) {
      return hz(m) == hz(s) && m.mode_name == s.mode_name;
    });
    // Looked at before the limit, so a duplicate is reported as one even when the bank is full.
    if (same != memories.end()) {
      left_out.push_back({addition.line, what, "already memory " + std::to_string(same - memories.begin() + 1)});
    } else if (memories.size() >= kMostMemories) {
      left_out.push_back({addition.line, what, "past the 99th memory"});
    } else {
      // `s` refers into `addition`, so it is copied before the move below. The new size is the
      // memory's number: after 12 existing memories the first one taken becomes 13.
      memories.push_back(s);
      addition.number = static_cast<int>(memories.size());
      taken.push_back(std::move(addition));
    }
  }
  additions = std::move(taken);
  // The caller's list may already hold entries from reading the file, so old and new are sorted
  // together.
  std::stable_sort(left_out.begin(), left_out.end(),
                   [](const LeftOut& a, const LeftOut& b) { return a.line < b.line; });
  return memories;
}

}  // namespace korvanta::memory_files
