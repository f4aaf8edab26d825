#include "link/handshake.h"

#include <cctype>
#include <optional>

namespace korvanta {
namespace {

constexpr int kLastTry = 10;
constexpr std::size_t kShortestAnswer = 5;

// What a receiver may send ahead of its identification that is no part of
// it: the "Z" CR it answers to a stray byte, or a line with nothing on it.
std::size_t NotTheIdentification(std::string_view waiting) {
  if (waiting.substr(0, 1) == "\r") return 1;
  if (waiting.substr(0, 2) == "Z\r") return 2;
  return 0;
}

// Whether the line from `at` up to its CR is the receiver's usual answer to
// "?": "VER", a blank, digits and a CR. Returns the line's length with its CR.
std::size_t VersionLineAt(std::string_view bytes, std::size_t at) {
  constexpr std::string_view kHead = "VER ";
  if (bytes.substr(at, kHead.size()) != kHead) return 0;
  std::size_t end = at + kHead.size();
  const std::size_t digits_from = end;
  while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
  if (end == digits_from || end >= bytes.size() || bytes[end] != '\r') return 0;
  return end + 1 - at;
}

struct Span {
  std::size_t at;
  std::size_t size;
};

// The last whole "VER nnnn" line, one that starts the bytes or follows a CR.
// The receiver answers in order, so it is the answer to the last "?": any
// before it (a query of a program before this one) came ahead of it.
std::optional<Span> LastVersionLine(std::string_view bytes) {
  std::optional<Span> last;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (at > 0 && bytes[at - 1] != '\r') continue;
    if (const std::size_t size = VersionLineAt(bytes, at); size > 0) last = Span{at, size};
  }
  return last;
}

bool EndsInVersionLine(std::string_view bytes) {
  const std::optional<Span> line = LastVersionLine(bytes);
  return line && line->at + line->size == bytes.size();
}

}  // namespace

bool QueryIdentification(RadioLink& link) {
  // An adapter that vanished is opened afresh, so plugging it back in and
  // pressing a key reconnects. A failing reopen lands in the fallback.
  if (link.ChannelFailed()) link.Open();

  int tries = 0;
  // Nothing waiting before the query answers it (another program's last
  // answers, a "DSP START" from power-up); what is still on its way comes
  // ahead of the answer to this "?", which is the last one the receiver
  // sends.
  link.ReadAllWaiting();
  link.SendRaw("?\r");
  for (;;) {
    link.ReplyDelay(EndsInVersionLine);
    ++tries;
    if (tries == kLastTry) return false;
    const std::string& waiting = link.PeekWaiting();
    if (const std::optional<Span> line = LastVersionLine(waiting); line) {
      // What is before it is the tail of earlier answers; whole lines after
      // it are none of the receiver's answers (it sends nothing after this
      // one) and go too. A line still arriving after it may be a later
      // version line, and is waited for up to the last delay.
      if (waiting.ends_with('\r') || tries == kLastTry - 1) {
        const Span answer = *line;
        link.set_receiver_id(link.ReadAllWaiting().substr(answer.at, answer.size));
        return true;
      }
    }
    // An answer of another form is taken as it came, as long as no version
    // line is in it: whole once it ends in a CR and the line is quiet. A
    // pause inside the answer (a loaded machine, an adapter that passes
    // bytes on in bursts) must not cut it short ("VER 1" for "VER 1066"):
    // without its CR it is taken only at the last delay.
    link.DropLeading(NotTheIdentification);
    const bool whole = waiting.ends_with('\r') || tries == kLastTry - 1;
    if (waiting.size() >= kShortestAnswer && whole) {
      link.set_receiver_id(link.ReadAllWaiting());
      return true;
    }
  }
}

}  // namespace korvanta
