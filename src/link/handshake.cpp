#include "link/handshake.h"

namespace korvanta {
namespace {

constexpr int kLastTry = 10;
constexpr std::size_t kShortestAnswer = 5;

}  // namespace

bool QueryIdentification(RadioLink& link) {
  // An adapter that vanished is opened afresh, so plugging it back in and
  // pressing a key reconnects. A failing reopen lands in the fallback.
  if (link.ChannelFailed()) link.Open();

  int tries = 0;
  link.DiscardPendingLine();
  link.SendRaw("?\r");
  for (;;) {
    // The identification is a line: whole once it ends in a carriage return.
    link.ReplyDelay([](std::string_view waiting) { return !waiting.empty() && waiting.back() == '\r'; });
    ++tries;
    if (tries == kLastTry) return false;
    if (link.BytesWaiting() >= kShortestAnswer) {
      link.set_receiver_id(link.ReadAllWaiting());
      return true;
    }
  }
}

}  // namespace korvanta
