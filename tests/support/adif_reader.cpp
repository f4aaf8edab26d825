/*
 * Walks the text once with one cursor, collecting fields in a single map that EOH hands to the
 * header and EOR appends to the records. A value is cut out by its declared length, then
 * CheckValue judges it by the kind KnownFields gives its name. The first fault found in the loop
 * ends the parse with its reason in `error`, and what was gathered before it is still returned, so
 * a caller must look at `error` before using the rest.
 */
#include "adif_reader.h"

#include <cctype>
#include <cstdlib>
#include <set>

namespace korvanta::testing {
namespace {

// Fields this reader knows, with the kind of value each takes.
enum class Kind { kString, kMultiline, kNumber, kDate, kTime, kMode, kBoolean, kEnum };

// The keys are upper case because names are upper-cased before the lookup. A new kEnum field also
// needs its set of values tested in CheckValue, or it would take any text.
const std::map<std::string, Kind>& KnownFields() {
  static const std::map<std::string, Kind> fields = {
      {"ADIF_VER", Kind::kString},     {"PROGRAMID", Kind::kString},   {"PROGRAMVERSION", Kind::kString},
      {"CREATED_TIMESTAMP", Kind::kString}, {"QSO_DATE", Kind::kDate}, {"TIME_ON", Kind::kTime},
      {"FREQ", Kind::kNumber},         {"BAND", Kind::kEnum},          {"MODE", Kind::kMode},
      {"SUBMODE", Kind::kEnum},        {"SWL", Kind::kBoolean},        {"COMMENT", Kind::kString},
      {"NOTES", Kind::kMultiline},     {"RST_RCVD", Kind::kString},    {"CALL", Kind::kString},
  };
  return fields;
}

// Values are compared exactly as written, so "AM" is a mode and "am" is refused.
const std::set<std::string> kModes = {"AM", "SSB", "CW", "FM", "RTTY", "DIGITALVOICE"};
const std::set<std::string> kBands = {"2190m", "630m", "560m", "160m", "80m", "60m", "40m",
                                      "30m",   "20m",  "17m",  "15m",  "12m", "10m"};
const std::set<std::string> kSubmodes = {"USB", "LSB"};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Empty text is refused too, so a field tag with nothing after its colon has no valid length.
bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// strtod must stop exactly at the end: "14.2" passes, while "14.2 MHz" stops at the blank and
// fails. It would take an exponent as well, so "1e3" is refused by its letter.
bool IsNumber(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && text.find_first_of("eE") == std::string::npos;
}

// The reason a value does not fit its field; empty when it does.
std::string CheckValue(const std::string& name, const std::string& type, const std::string& value) {
  for (const char c : value) {
    // Where char is signed, a byte above 0x7F would be negative and pass as small without this
    // cast. Line ends get through here and are judged once the field's kind is known.
    const auto byte = static_cast<unsigned char>(c);
    const bool line_end = c == '\r' || c == '\n';
    if (byte >= 0x7F || (byte < 0x20 && !line_end)) return name + " holds a byte that is not ASCII text";
  }
  Kind kind = Kind::kString;
  // These names are not in the table, so the kind comes from the type given in the tag.
  if (name.rfind("APP_", 0) == 0) {
    if (type == "N") kind = Kind::kNumber;
    else if (type == "S" || type.empty()) kind = Kind::kString;
    else return name + " has the data type " + type + " this reader does not take";
  } else {
    const auto known = KnownFields().find(name);
    if (known == KnownFields().end()) return "unknown field " + name;
    kind = known->second;
  }
  const bool has_line_end = value.find_first_of("\r\n") != std::string::npos;
  if (has_line_end && kind != Kind::kMultiline) return name + " holds a line end";
  switch (kind) {
    case Kind::kNumber:
      if (!IsNumber(value)) return name + " is not a number: " + value;
      break;
    case Kind::kDate: {
      // Length and digits come first, so the cuts below are in range and comparing with "19300101"
      // as text orders by date: "19291231" is refused.
      if (value.size() != 8 || !AllDigits(value)) return name + " is not YYYYMMDD: " + value;
      const int month = std::atoi(value.substr(4, 2).c_str()), day = std::atoi(value.substr(6, 2).c_str());
      if (month < 1 || month > 12 || day < 1 || day > 31 || value < "19300101") return name + " is no date: " + value;
      break;
    }
    case Kind::kTime: {
      if ((value.size() != 4 && value.size() != 6) || !AllDigits(value)) return name + " is not HHMM[SS]: " + value;
      // Two-digit strings order as their numbers do: "2359" passes, "2400" fails on the hour and
      // "235960" on the seconds.
      if (value.substr(0, 2) > "23" || value.substr(2, 2) > "59" || (value.size() == 6 && value.substr(4, 2) > "59")) {
        return name + " is no time: " + value;
      }
      break;
    }
    case Kind::kMode:
      if (kModes.count(value) == 0) return name + " is not a mode: " + value;
      break;
    case Kind::kBoolean:
      if (value != "Y" && value != "N") return name + " is not Y or N: " + value;
      break;
    case Kind::kEnum:
      if ((name == "BAND" && kBands.count(value) == 0) || (name == "SUBMODE" && kSubmodes.count(value) == 0)) {
        return name + " is not one of its values: " + value;
      }
      break;
    case Kind::kString:
    case Kind::kMultiline:
      break;
  }
  return {};
}

}  // namespace

AdifFile ReadAdifStrictly(const std::string& text) {
  AdifFile file;
  std::map<std::string, std::string> fields;
  // A text that starts with '<' has no header and goes straight to records. Empty text counts as
  // an unfinished header, so it ends with "no EOH".
  bool in_header = text.empty() || text[0] != '<';
  std::size_t i = 0;
  for (;;) {
    // The search starts after the last value, so a '<' inside a value is never taken for a tag.
    const std::size_t open = text.find('<', i);
    if (open == std::string::npos) break;
    // Between fields only blanks and line ends, except the header's free text.
    for (std::size_t k = i; k < open; ++k) {
      const auto byte = static_cast<unsigned char>(text[k]);
      if (byte >= 0x7F || (byte < 0x20 && text[k] != '\r' && text[k] != '\n')) {
        file.error = "a byte that is not ASCII text between fields";
        return file;
      }
      if (!in_header && text[k] != ' ' && text[k] != '\r' && text[k] != '\n') {
        file.error = "text outside a field: " + text.substr(k, 20);
        return file;
      }
    }
    const std::size_t close = text.find('>', open);
    if (close == std::string::npos) {
      file.error = "a field's name never closes";
      return file;
    }
    // The text as written is kept for the error messages; the upper-cased copy lets <eor> match as
    // well as <EOR>.
    const std::string tag_text = text.substr(open + 1, close - open - 1);
    const std::string tag = Upper(tag_text);
    i = close + 1;
    if (tag == "EOH") {
      if (!in_header) {
        file.error = "EOH outside the header";
        return file;
      }
      file.header = fields;
      // Without this, a header field would count as a duplicate when a record uses the same name.
      fields.clear();
      in_header = false;
      continue;
    }
    if (tag == "EOR") {
      if (in_header) {
        file.error = "EOR before EOH";
        return file;
      }
      for (const char* needed : {"QSO_DATE", "TIME_ON", "FREQ", "MODE"}) {
        if (fields.count(needed) == 0) {
          file.error = std::string("a record without ") + needed;
          return file;
        }
      }
      file.records.push_back(fields);
      fields.clear();
      continue;
    }
    const std::size_t colon = tag_text.find(':');
    if (colon == std::string::npos) {
      file.error = "a field without its length: " + tag_text;
      return file;
    }
    // The tag is NAME:LENGTH or NAME:LENGTH:TYPE. "app_x:4:n" gives the name APP_X, the length 4
    // and the type N.
    const std::string name = Upper(tag_text.substr(0, colon));
    std::string rest = tag_text.substr(colon + 1);
    std::string type;
    if (const std::size_t second = rest.find(':'); second != std::string::npos) {
      type = Upper(rest.substr(second + 1));
      rest = rest.substr(0, second);
    }
    // Six digits at most, up to 999999, keep the conversion in range and the sum below from
    // overflowing.
    if (!AllDigits(rest) || rest.size() > 6) {
      file.error = "a length that is not a number: " + tag_text;
      return file;
    }
    const std::size_t length = std::strtoul(rest.c_str(), nullptr, 10);
    // Must come before the cut, since substr would quietly return a shorter value.
    if (i + length > text.size()) {
      file.error = name + "'s length runs past the end";
      return file;
    }
    const std::string value = text.substr(i, length);
    i += length;
    // Names are already upper-cased, so freq and FREQ in one record are duplicates.
    if (fields.count(name) != 0) {
      file.error = name + " twice";
      return file;
    }
    if (const std::string wrong = CheckValue(name, type, value); !wrong.empty()) {
      file.error = wrong;
      return file;
    }
    fields[name] = value;
  }
  if (!fields.empty()) file.error = "fields after the last EOR";
  // Comes last so that it wins: header fields with no EOH after them are also left over, and the
  // missing EOH is the real reason.
  if (in_header) file.error = "no EOH";
  return file;
}

}  // namespace korvanta::testing
