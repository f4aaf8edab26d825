/*
 * Reads a calibration table line by line and stops with an exception at the first line it cannot
 * take. Each line loses its comment, is split into fields, turned into numbers by ReadRow and then
 * held against the accepted rows by CheckRow. The vectors of rows and line numbers grow together,
 * so an error can name the earlier line it conflicts with. The checks establish the order that
 * StrengthScale's interpolation depends on.
 */
#include "desk/strength_table_reader.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

namespace korvanta {
namespace {

constexpr double kLowestKhz = 100;
constexpr double kHighestKhz = 30000;
constexpr double kHighestRaw = 255.0 * 128 + 255;
// Far beyond any receiver's range; a figure out there is a slip of the pen.
constexpr double kDbmLimit = 300;

// A plain decimal number (sign, digits, at most one point), read without the
// locale.
std::optional<double> Decimal(std::string_view text) {
  std::string_view digits = text;
  // The sign comes off first because from_chars does not accept a leading plus. A second sign then
  // fails the character check below.
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  int points = 0;
  int count = 0;
  for (const char c : digits) {
    if (c == '.') {
      ++points;
    } else if (c >= '0' && c <= '9') {
      ++count;
    } else {
      return std::nullopt;
    }
  }
  // A lone sign or point has no digits and is refused here. Up to 15 significant digits survive in
  // a double; leading zeros count towards the limit too. Exponents, "inf" and "nan" have already
  // failed on their letters.
  if (count == 0 || points > 1 || count > 15) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return text[0] == '-' ? -value : value;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    fields.push_back(line.substr(start, end - start));
    at = end;
  }
  return fields;
}

std::string Shown(std::string_view field) {
  std::string text;
  // Works by bytes, so a two-byte UTF-8 character shows as two question marks. The cut at 40 keeps
  // a long field from swamping the message.
  for (const char c : field.substr(0, 40)) {
    text += static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f ? '?' : c;
  }
  return "'" + text + "'";
}

StrengthRow ReadRow(const std::vector<std::string_view>& fields, int line) {
  if (fields.size() != 3) {
    throw StrengthTableError(line, "a row is FROM-TO RAW DBM (a kHz range, a raw reading, dBm)");
  }
  const std::string_view range = fields[0];
  // The search starts at 1 so that a leading minus is read as a sign: "-5-200" splits into -5 and
  // 200, and the lower limit then refuses it.
  const std::size_t dash = range.find('-', 1);
  const std::optional<double> from =
      dash == std::string_view::npos ? std::nullopt : Decimal(range.substr(0, dash));
  const std::optional<double> to =
      dash == std::string_view::npos ? std::nullopt : Decimal(range.substr(dash + 1));
  if (!from || !to || *from < kLowestKhz || *to > kHighestKhz || *from >= *to) {
    throw StrengthTableError(line, "the range " + Shown(range) +
                                       " is not FROM-TO in kHz within 100-30000, FROM below TO");
  }
  const std::optional<double> raw = Decimal(fields[1]);
  if (!raw || *raw < 0 || *raw > kHighestRaw) {
    throw StrengthTableError(line, "the raw reading " + Shown(fields[1]) + " is not 0-32895");
  }
  const std::optional<double> dbm = Decimal(fields[2]);
  if (!dbm || std::fabs(*dbm) > kDbmLimit) {
    throw StrengthTableError(line, "the level " + Shown(fields[2]) + " is not a number of dBm");
  }
  return {*from, *to, *raw, *dbm};
}

// The row against the rows before it.
void CheckRow(const std::vector<StrengthRow>& rows, const std::vector<int>& lines,
              const StrengthRow& row, int line) {
  // Going backwards meets the latest row of the same range first. Rows before that one need no
  // look, because the range was already compared with them when its own rows were accepted.
  for (std::size_t i = rows.size(); i-- > 0;) {
    const StrengthRow& before = rows[i];
    const bool same = before.from_khz == row.from_khz && before.to_khz == row.to_khz;
    // Ranges exclude their upper end, so 100-3000 and 3000-30000 count as apart.
    if (!same && before.from_khz < row.to_khz && row.from_khz < before.to_khz) {
      throw StrengthTableError(line, "the range overlaps line " + std::to_string(lines[i]) +
                                         "'s (ranges are the same or apart)");
    }
    if (!same) continue;
    // Equal readings are refused as well, since interpolation divides by the difference between
    // neighbouring raw values. Equal levels may follow each other and give a flat stretch.
    if (row.raw <= before.raw) {
      throw StrengthTableError(line, "raw readings must rise within a range (line " +
                                         std::to_string(lines[i]) + " has the same or higher)");
    }
    if (row.dbm < before.dbm) {
      throw StrengthTableError(line, "the level falls as the reading rises (against line " +
                                         std::to_string(lines[i]) + ")");
    }
    return;  // the range's last row so far is all it must follow
  }
}

}  // namespace

StrengthScale ParseStrengthTable(std::string_view text) {
  std::vector<StrengthRow> rows;
  std::vector<int> lines;
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // After the last line this lies beyond the text and ends the loop, so a final line end does
    // not count as another line.
    at = end + 1;
    ++number;
    // Fields splits at blanks and tabs alone, so a carriage return left on would stick to the
    // level and make Decimal refuse it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.empty()) continue;
    const StrengthRow row = ReadRow(fields, number);
    CheckRow(rows, lines, row, number);
    rows.push_back(row);
    lines.push_back(number);
  }
  if (rows.empty()) throw StrengthTableError(number == 0 ? 1 : number, "the table has no rows");
  return StrengthScale(std::move(rows));
}

}  // namespace korvanta
