/*
 * Shows the network port's clients at the foot of the panel. ViewRows builds the text, WriteRows
 * puts it on the screen, and p.remote.clients_rows keeps what was last drawn, so that an update
 * can skip an unchanged view and hiding knows how many rows to blank.
 */
#include "panel/remote/clients_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/terminal_safe_text.h"
#include "net/port_access.h"
#include "panel/program.h"

namespace korvanta {
namespace {

constexpr int kClientsFirstRow = kPanelRow + 11;  // rows 20-23
constexpr int kSummaryRow = kPanelRow + 15;       // row 24
constexpr int kWidth = Screen::kColumns - kPanelColumn + 1;

// Cuts as well as pads, so a new row covers the old one completely and never runs past the last
// column.
std::string Fitted(std::string text) {
  text.resize(kWidth, ' ');
  return text;
}

// Pads but never cuts: a longer text pushes the rest of the row to the right, still one blank
// apart.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text + " ";
}

// "21:30:05Z" of "2027-01-03T21:30:05Z".
std::string ClockPart(const std::string& stamp) {
  const std::size_t t = stamp.find('T');
  return t == std::string::npos ? stamp : stamp.substr(t + 1);
}

// With nothing overlong, 55 columns come before the command, so its 24 characters end exactly at a
// width of 79.
std::string ClientRow(const net::ClientView& client) {
  return Fitted(Padded(client.address, 21) + Padded(std::string(net::RoleText(client)), 16) + "since " +
                Padded(ClockPart(client.since), 9) +
                TerminalSafeText(client.last_command.substr(0, 24)));
}

// Gives five rows without a desk schedule and the summary alone with one. It uses access
// unchecked, so callers test Wanted first.
std::vector<std::string> ViewRows(const Program& p) {
  const std::vector<net::ClientView> clients = p.remote.access->Clients();
  std::vector<std::string> rows;
  if (p.desk.schedule == nullptr) {
    // Four clients fill the four rows; with five, three are shown and the fourth row reads "+2
    // more".
    const std::size_t shown = clients.size() > 4 ? 3 : clients.size();
    for (std::size_t i = 0; i < shown; ++i) rows.push_back(ClientRow(clients[i]));
    if (clients.size() > 4) rows.push_back(Fitted("+" + std::to_string(clients.size() - 3) + " more"));
    rows.resize(4, Fitted(""));
  }
  std::size_t remote = 0;
  std::string lease;
  for (const net::ClientView& client : clients) {
    remote += client.role != net::Role::kLocal;
    if (client.lease_holder) lease = client.address;
  }
  std::string summary = "Port: " + std::to_string(clients.size()) +
                        (clients.size() == 1 ? " client" : " clients");
  if (!clients.empty()) summary += ", " + std::to_string(remote) + " from other hosts";
  if (!lease.empty()) summary += "; " + lease + " holds the lease";
  rows.push_back(Fitted(summary));
  return rows;
}

void WriteRows(Program& p, const std::vector<std::string>& rows) {
  Console& c = p.console;
  const int row = c.screen().Row();
  const int column = c.screen().Column();
  // The last row is always the summary.
  const int first = rows.size() == 1 ? kSummaryRow : kClientsFirstRow;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    c.PlaceCursor(first + static_cast<int>(i), kPanelColumn);
    c.WriteText(rows[i], Ending::None);
  }
  // The cursor goes back to where it stood, so a redraw does not move the place of the next
  // typing.
  c.screen().MoveCursor(row, column);
}

bool Wanted(const Program& p) { return p.remote.show_clients && p.remote.access != nullptr; }

}  // namespace

void DrawClientsView(Program& p) {
  if (!Wanted(p)) return;
  p.remote.clients_rows = ViewRows(p);
  WriteRows(p, p.remote.clients_rows);
}

void UpdateClientsView(Program& p) {
  if (!Wanted(p)) return;
  // The rows are compared as text, so a change that does not show on them causes no writing.
  if (ViewRows(p) == p.remote.clients_rows) return;
  DrawClientsView(p);
}

// Must run while show_clients is still set, or Wanted ends it before the rows are blanked.
void HideClientsView(Program& p) {
  if (!Wanted(p) || p.remote.clients_rows.empty()) return;
  std::vector<std::string> blank(p.remote.clients_rows.size(), Fitted(""));
  WriteRows(p, blank);
  p.remote.clients_rows.clear();
}

}  // namespace korvanta
