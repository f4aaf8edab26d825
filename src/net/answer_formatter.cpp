/*
 * Lays out a command's answer as text for the client. FormatAnswer picks the form: a bare report
 * line for an unknown command, the normal form without a prefix, the extended form with one. The
 * command's shape then decides whether values, a report line or both appear.
 */
#include "net/answer_formatter.h"

namespace korvanta::net {
namespace {

bool IsText(Shape shape) { return shape == Shape::kText || shape == Shape::kReportedText; }

std::string NormalForm(const CommandInfo& command, const Answer& answer) {
  if (answer.code != kOk || command.shape == Shape::kReport || command.shape == Shape::kQuitReport) {
    return ReportLine(answer.code);
  }
  std::string text;
  for (const std::string& value : answer.values) {
    text += value;
    if (!IsText(command.shape)) text += '\n';
  }
  if (command.shape == Shape::kReportedText) text += ReportLine(answer.code);
  return text;
}

std::string ExtendedForm(const Request& request, const Answer& answer) {
  const CommandInfo& command = *request.command;
  if (command.shape == Shape::kQuitReport) return ReportLine(answer.code);
  if (command.shape == Shape::kChkVfoLine && answer.code == kOk && !answer.values.empty()) {
    return "ChkVFO: " + answer.values.front() + "\n";
  }
  // For "+f" the answer is "get_freq:", "Frequency: 7074000" and the report, each on its own line;
  // with ';' the same records share one line.
  const char separator = request.prefix == '+' ? '\n' : request.prefix;
  std::string text(command.long_name.empty() ? std::string_view(request.name) : command.long_name);
  text += ':';
  if (!request.vfo.empty()) text += " " + request.vfo;
  for (const std::string& argument : request.arguments) text += " " + argument;
  text += separator;
  if (answer.code == kOk) {
    for (std::size_t i = 0; i < answer.values.size(); ++i) {
      if (IsText(command.shape)) {
        text += answer.values[i];  // already ends each line
        continue;
      }
      // Keys pair with values by position; a value without a key stands alone, as for get_level.
      if (i < command.keys.size() && !command.keys[i].empty()) {
        text += std::string(command.keys[i]) + ": ";
      }
      text += answer.values[i];
      text += separator;
    }
  }
  return text + ReportLine(answer.code);
}

}  // namespace

std::string FormatAnswer(const Request& request, const Answer& answer) {
  if (request.command == nullptr) return ReportLine(answer.code);
  if (request.prefix == '\0') return NormalForm(*request.command, answer);
  return ExtendedForm(request, answer);
}

std::string ReportLine(int code) { return "RPRT " + std::to_string(code) + "\n"; }

}  // namespace korvanta::net
