#include "link/handshake.h"

#include "console/program.h"

namespace korvanta {
namespace {

constexpr int kLastTry = 10;
constexpr std::size_t kShortestAnswer = 5;

}  // namespace

void IdentifyReceiver(Program& program) {
  RadioLink& link = program.link;
  Console& console = program.console;
  link.ArmFallback();
  console.ClearScreen();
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
    if (tries == kLastTry) {
      ClearPromptLine(program);
      console.PlaceCursor(kPromptRow, kPromptColumn);
      console.WriteText(kNoRadioMessage, Ending::LineEnd);
      console.Pause(2);
      return;
    }
    if (link.BytesWaiting() >= kShortestAnswer) {
      link.set_receiver_id(link.ReadAllWaiting());
      return;
    }
  }
}

}  // namespace korvanta
