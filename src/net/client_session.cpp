#include "net/client_session.h"

#include <iterator>
#include <utility>
#include <vector>

#include "net/answer_formatter.h"

namespace korvanta::net {

void ClientSession::Receive(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (Stopped()) return;  // after q, or once the client is to be dropped
    if (Parked()) {
      if (parked_input_.size() + bytes.size() - i > kOutputLimit) {
        overflowed_ = true;
        return;
      }
      parked_input_.append(bytes.substr(i));
      return;
    }
    TakeByte(bytes[i]);
  }
}

void ClientSession::Resume(bool give_up) {
  if (!Parked()) return;
  std::deque<Request> requests = std::exchange(parked_, {});
  if (give_up) {
    // The reading there is may be the old frequency's: a program told so
    // asks again, one given it would take it for the new one's. The set
    // stays the client's last, so the next read waits again.
    Send(FormatAnswer(requests.front(), Answer{kTimedOut, {}}));
    requests.pop_front();
  }
  RunRequests(std::move(requests));
  if (Parked()) return;
  Receive(std::exchange(parked_input_, {}));
}

bool ClientSession::WaitsForFreshStrength(const Request& request) const {
  if (request.command == nullptr) return false;
  const auto reads_strength = request.command->reads_strength;
  if (reads_strength == nullptr || !reads_strength(request)) return false;
  // The reading follows the receiver, not the connection: whoever set it
  // (another program, this one before it reconnected), no read gets a
  // reading older than the last set taken.
  return !rig_.StrengthFreshFor(rig_.SetsTaken());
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
  std::vector<Request> requests = ParseLine(line, std::move(waiting));
  RunRequests(std::deque<Request>(std::make_move_iterator(requests.begin()),
                                  std::make_move_iterator(requests.end())));
}

void ClientSession::RunRequests(std::deque<Request> requests) {
  for (; !requests.empty(); requests.pop_front()) {
    Request& request = requests.front();
    if (!request.Complete()) {
      waiting_ = std::move(request);
      return;
    }
    if (WaitsForFreshStrength(request)) {
      parked_ = std::move(requests);
      return;
    }
    if (const std::optional<Answer> gated = Gated(request)) {
      Send(FormatAnswer(request, *gated));
      if (gate_->MustClose()) closing_ = true;
      if (Stopped()) return;
      continue;
    }
    Send(FormatAnswer(request, RunRequest(request, rig_)));
    if (request.command != nullptr && request.command->shape == Shape::kQuitReport) closing_ = true;
    if (Stopped()) return;
  }
}

std::optional<Answer> ClientSession::Gated(const Request& request) {
  if (gate_ == nullptr || request.command == nullptr) return std::nullopt;
  const CommandInfo& command = *request.command;
  gate_->Heard(command.long_name.empty() ? std::string_view(request.name) : command.long_name);
  switch (command.access) {
    case AccessRule::kPassword:
      return Answer{gate_->Password(request.arguments.empty() ? "" : request.arguments.front()), {}};
    case AccessRule::kClientList: {
      const std::optional<std::string> text = gate_->ClientsText();
      if (!text) return Answer{kSecurityRefused, {}};
      return Answer{kOk, {*text}};
    }
    case AccessRule::kPanel:
      break;
  }
  if (IsSet(command)) {
    const int refusal = gate_->BeforeSet();
    if (refusal != kOk) return Answer{refusal, {}};
  }
  return std::nullopt;
}

void ClientSession::Send(const std::string& text) {
  if (output_.size() + text.size() > kOutputLimit) {
    overflowed_ = true;
    return;
  }
  output_ += text;
}

}  // namespace korvanta::net
