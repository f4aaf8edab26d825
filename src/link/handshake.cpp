#include "link/handshake.h"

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

}  // namespace

bool QueryIdentification(RadioLink& link) {
  // An adapter that vanished is opened afresh, so plugging it back in and
  // pressing a key reconnects. A failing reopen lands in the fallback.
  if (link.ChannelFailed()) link.Open();

  int tries = 0;
  // A line just opened may still carry another program's answers.
  link.DrainUntilQuiet();
  link.DiscardPendingLine();
  link.SendRaw("?\r");
  for (;;) {
    // The identification is a line: whole once it ends in a carriage return.
    link.ReplyDelay([](std::string_view waiting) { return !waiting.empty() && waiting.back() == '\r'; });
    ++tries;
    if (tries == kLastTry) return false;
    link.DropLeading(NotTheIdentification);
    const std::string& waiting = link.PeekWaiting();
    // A pause inside the answer (a loaded machine, an adapter that passes
    // bytes on in bursts) must not cut it short ("VER 1" for "VER 1066"):
    // without its CR it is taken only at the last delay.
    const bool whole = waiting.ends_with('\r') || tries == kLastTry - 1;
    if (waiting.size() >= kShortestAnswer && whole) {
      link.set_receiver_id(link.ReadAllWaiting());
      return true;
    }
  }
}

}  // namespace korvanta
