#include "net/client_session.h"

#include <utility>
#include <vector>

#include "net/answer_formatter.h"

namespace korvanta::net {

void ClientSession::Receive(std::string_view bytes) {
  for (const char c : bytes) {
    if (Stopped()) return;  // after q, or once the client is to be dropped
    TakeByte(c);
  }
}

void ClientSession::Sent(std::size_t count) {
  output_.erase(0, count < output_.size() ? count : output_.size());
}

void ClientSession::TakeByte(char c) {
  if (c == '\n') {
    if (!discarding_) HandleLine(line_);
    discarding_ = false;
    line_.clear();
    return;
  }
  if (discarding_) return;
  if (line_.size() == kLineLimit) {
    // Whatever the line was meant to be, none of it is carried out.
    discarding_ = true;
    line_.clear();
    waiting_.reset();
    Send(ReportLine(kProtocolError));
    return;
  }
  line_ += c;
}

void ClientSession::HandleLine(std::string_view line) {
  if (!IsCommandText(line)) {
    waiting_.reset();
    Send(ReportLine(kProtocolError));
    return;
  }
  std::optional<Request> waiting = std::exchange(waiting_, std::nullopt);
  for (Request& request : ParseLine(line, std::move(waiting))) {
    if (!request.Complete()) {
      waiting_ = std::move(request);
      return;
    }
    Send(FormatAnswer(request, RunRequest(request, rig_)));
    if (request.command != nullptr && request.command->shape == Shape::kQuitReport) closing_ = true;
    if (Stopped()) return;
  }
}

void ClientSession::Send(const std::string& text) {
  if (output_.size() + text.size() > kOutputLimit) {
    overflowed_ = true;
    return;
  }
  output_ += text;
}

}  // namespace korvanta::net
