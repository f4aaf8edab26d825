/*
 * Turns a template such as "{utc:%H%M}_{khz}kHz" into a path, and a path into its variants for
 * later parts and other file types. TemplateProblem and FileName both read the template through
 * Walk, the first to test each field, the second to fill it in. Values of mode, station and time
 * pass through SafeNamePart on their way in, while the template's own text is copied as it stands,
 * which is why TemplateProblem inspects that text. Tidy runs last, over the joined name, because
 * only then can it be seen which separators an empty field left behind.
 */
#include "rec/name_template.h"

#include <cstdio>

#include "desk/utc_time.h"

namespace korvanta::rec {
namespace {

// In bytes, and for one field's value: the whole name may be longer.
constexpr std::size_t kLongestPart = 60;

// '/' is not among them, so a field's value cannot add a folder. Bytes above 0x7F fail too, which
// turns accented UTF-8 letters into '_'.
bool Keeps(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '+' || c == '.';
}

bool IsFiller(char c) { return c == '_' || c == '-' || c == '.'; }

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// The subset of strftime the names need, always in UTC.
std::optional<std::string> UtcText(std::string_view format, std::int64_t utc_ms) {
  // Both divisions round down, not towards zero, so times before 1970 fall on the right day: -1 ms
  // is second -1, which is day -1 at 86399 s, or 23:59:59.
  const std::int64_t seconds = utc_ms >= 0 ? utc_ms / 1000 : (utc_ms - 999) / 1000;
  std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  const auto of_day = static_cast<int>(seconds - days * 86400);
  const CivilDate date = CivilFromDays(days);
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    // A '%' at the very end has no letter to go with it, so the format is refused.
    if (++i == format.size()) return std::nullopt;
    switch (format[i]) {
      case 'Y': out += std::to_string(date.year); break;
      case 'm': out += TwoDigits(date.month); break;
      case 'd': out += TwoDigits(date.day); break;
      case 'H': out += TwoDigits(of_day / 3600); break;
      case 'M': out += TwoDigits(of_day / 60 % 60); break;
      case 'S': out += TwoDigits(of_day % 60); break;
      case 'j': {
        char text[8];
        // Day of the year counted from 1: 1 February is 31 days after 1 January and gives "032".
        std::snprintf(text, sizeof text, "%03d",
                      static_cast<int>(days - DaysFromCivil({date.year, 1, 1}) + 1));
        out += text;
        break;
      }
      case '%': out += '%'; break;
      default: return std::nullopt;
    }
  }
  return out;
}

// Calls `field` for each {...} and `text` for what lies between; false at
// the first field it cannot expand.
template <typename Field, typename Text>
bool Walk(std::string_view t, Field field, Text text) {
  std::size_t at = 0;
  while (at < t.size()) {
    const std::size_t open = t.find('{', at);
    if (open == std::string_view::npos) {
      text(t.substr(at));
      break;
    }
    text(t.substr(at, open - at));
    const std::size_t close = t.find('}', open);
    // An unclosed field is handed over with its '{' still on, so "{khz" matches no known field and
    // is reported as unknown.
    if (close == std::string_view::npos) return field(t.substr(open));
    if (!field(t.substr(open + 1, close - open - 1))) return false;
    at = close + 1;
  }
  return true;
}

// Runs of '_' made one, and none left against a '.', '-' or either end of
// a folder or file name: what an empty field leaves behind.
std::string Tidy(const std::string& name) {
  std::string out;
  for (char c : name) {
    if (c == '_' && (out.empty() || out.back() == '_' || out.back() == '/' || out.back() == '-')) continue;
    // With no station, "9580kHz_AM_.flac" loses the '_' when the '.' arrives and becomes
    // "9580kHz_AM.flac".
    if ((c == '.' || c == '/' || c == '-') && !out.empty() && out.back() == '_') out.pop_back();
    out += c;
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

}  // namespace

std::string KhzText(std::int64_t hz) {
  std::string text = std::to_string(hz / 1000);
  std::int64_t rest = hz % 1000;
  if (rest == 0) return text;
  char decimals[8];
  // Padded to three digits so the zeros after the point survive: 7010050 Hz leaves 50, written
  // "050", trimmed to "05", and gives "7010.05".
  std::snprintf(decimals, sizeof decimals, "%03lld", static_cast<long long>(rest));
  std::string d = decimals;
  while (d.back() == '0') d.pop_back();
  return text + "." + d;
}

std::string SafeNamePart(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    // "WJHR Milton, FL (USB)" comes out as "WJHR-Milton_-FL-_USB"; Tidy later drops each '_' that
    // touches a '-', leaving "WJHR-Milton-FL-USB".
    const auto c = static_cast<unsigned char>(ch);
    if (Keeps(c)) {
      out += ch;
    } else if (c == ' ') {
      if (!out.empty() && out.back() != '-') out += '-';
    } else if (out.empty() || out.back() != '_') {
      out += '_';
    }
  }
  std::size_t first = 0;
  while (first < out.size() && IsFiller(out[first])) ++first;
  out.erase(0, first);
  // Cut before the trailing fillers are trimmed, since the cut itself may leave one at the end.
  if (out.size() > kLongestPart) out.resize(kLongestPart);
  while (!out.empty() && IsFiller(out.back())) out.pop_back();
  return out;
}

std::optional<std::string> TemplateProblem(std::string_view t) {
  if (t.empty()) return "the name template is empty";
  if (t.front() == '/') return "the name template must be relative to the directory";
  std::size_t slashes = 0;
  for (char c : t) slashes += c == '/' ? 1 : 0;
  if (slashes > 1) return "the name template may hold one folder level at most";
  if (t.back() == '/') return "the name template ends in a folder, not a file name";
  std::optional<std::string> problem;
  const bool ok = Walk(
      t,
      [&](std::string_view field) {
        // A new field needs its name here and a branch in FileName, which writes nothing for a
        // name it does not know.
        if (field == "khz" || field == "hz" || field == "mode" || field == "station") return true;
        // A trial run at time 0: whether a format is accepted depends on its letters, not on the
        // moment.
        if (field.substr(0, 4) == "utc:" && UtcText(field.substr(4), 0)) return true;
        problem = "unknown field {" + std::string(field) + "} in the name template";
        return false;
      },
      [&](std::string_view text) {
        for (char c : text) {
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) problem = "a control byte in the name template";
        }
        if (text == ".." || text.find("../") != std::string_view::npos || text.find("/..") != std::string_view::npos ||
            text.substr(0, 3) == "../")
          problem = "the name template may not climb out of the directory";
      });
  if (!ok || problem) return problem;
  return std::nullopt;
}

std::string FileName(std::string_view t, const NameFields& f) {
  std::string out;
  Walk(
      t,
      [&](std::string_view field) {
        if (field == "khz") out += KhzText(f.hz);
        if (field == "hz") out += std::to_string(f.hz);
        if (field == "mode") out += SafeNamePart(f.mode);
        if (field == "station") out += SafeNamePart(f.station);
        // Cleaned like a station name, so a format's own punctuation changes too: "%H:%M" at 12:30
        // gives "12_30".
        if (field.substr(0, 4) == "utc:") out += SafeNamePart(UtcText(field.substr(4), f.utc_ms).value_or(""));
        return true;
      },
      [&](std::string_view text) { out += text; });
  return Tidy(out);
}

std::string PartName(std::string_view name, int part) {
  if (part <= 1) return std::string(name);
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot counts only after the last '/': "a.b/x" has no extension, and its part 2 is
  // "a.b/x_part2".
  const bool has_extension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
  const std::size_t at = has_extension ? dot : name.size();
  return std::string(name.substr(0, at)) + "_part" + std::to_string(part) + std::string(name.substr(at));
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  std::string_view stem = name;
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) stem = name.substr(0, dot);
  return std::string(stem) + "." + std::string(extension);
}

}  // namespace korvanta::rec
