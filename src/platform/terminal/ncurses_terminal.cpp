#include "platform/terminal/ncurses_terminal.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <cwchar>
#include <functional>
#include <poll.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

#include "base/run_time_error.h"
#include "input/cp437.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_signals.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace korvanta {
namespace {

// Far more than anyone types ahead; a flood (a paste) beyond it is refused
// with a beep, as the PC's own buffer does when full.
constexpr std::size_t kMaxTypeAhead = 1024;
constexpr int kReadsPerDrain = 64;
// Nothing the panel draws lands on row 25 of the model (no screen places the
// cursor there, and a line end scrolls rows 1-24 only), so 24 rows are enough;
// row 25 is shown when the terminal has it.
constexpr int kMinRows = Screen::kRows - 1;

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

int CursorVisibility(CursorShape shape) {
  switch (shape) {
    case CursorShape::Hidden: return 0;
    case CursorShape::Underline: return 1;
    case CursorShape::Block: return 2;
  }
  return 0;
}

// The glyph of a cell, as one column of the terminal.
wchar_t Glyph(unsigned char code) {
  const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(code));
  return ::wcwidth(glyph) == 1 ? glyph : L'?';
}

}  // namespace

NcursesTerminal::NcursesTerminal(Poller& poller) : poller_(poller) {
  if (::isatty(input_fd_) == 0 || ::isatty(STDOUT_FILENO) == 0) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  ::tcgetattr(input_fd_, &saved_);
  // The cells are shown as Unicode glyphs and typed characters read as UTF-8,
  // whatever locale the environment names.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "");
  RequireAddressableTerminal(STDOUT_FILENO);
  term_ = newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) throw std::runtime_error("this terminal type is not known (TERM)");
  // raw, not cbreak: Ctrl+C, Ctrl+S and Ctrl+Q are keys, not signals.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(static_cast<int>(KeyDecoder::kLoneEscapeMs));
  // Keys are read here, not by ncurses: it need not look for type-ahead
  // while it paints.
  typeahead(-1);
  try {
    signals_ = std::make_unique<TerminalSignals>(
        STDOUT_FILENO, saved_,
        Capability("sgr0") + Capability("cnorm") + Capability("rmkx") + Capability("rmcup"));
  } catch (...) {
    Close();  // the destructor does not run for a constructor that throws
    throw;
  }
  // Told only while the terminal itself reads (ReadInput asks), which then
  // takes the bytes.
  input_ = poller_.Add(input_fd_, 0, [this](short revents) { input_events_ = revents; });
  resize_ = poller_.Add(signals_->resize_fd(), POLLIN, [this](short) {
    if (signals_->TakeResize()) ApplyResize();
  });
  Paint();
}

NcursesTerminal::~NcursesTerminal() { Close(); }

void NcursesTerminal::Close() {
  if (term_ == nullptr) return;
  input_.Reset();
  resize_.Reset();
  endwin();
  signals_.reset();
  delscreen(term_);
  term_ = nullptr;
}

void NcursesTerminal::Show(const Screen& screen) {
  model_ = screen;
  if (term_ != nullptr) Paint();
}

std::string NcursesTerminal::TakeKey() {
  Drain();
  if (keys_.empty()) return {};
  std::string key = keys_.front();
  keys_.pop_front();
  return key;
}

bool NcursesTerminal::WaitForKeys(std::size_t count, std::int64_t timeout_ms) {
  return WaitUntil([&] { return keys_.size() > count; }, timeout_ms);
}

std::uint64_t NcursesTerminal::KeyPresses() {
  Drain();
  return presses_;
}

bool NcursesTerminal::WaitForKeyPress(std::uint64_t seen, std::int64_t timeout_ms,
                                      const std::function<bool()>& stop) {
  if (!WaitUntil([&] { return presses_ > seen; }, timeout_ms, stop)) return false;
  // The key that went down is read next: let a sequence still arriving (or
  // an Esc, told apart only by time) end first, so that it is there.
  SettlePartialKey();
  return true;
}

bool NcursesTerminal::WaitUntil(const std::function<bool()>& done, std::int64_t timeout_ms,
                                const std::function<bool()>& stop) {
  Drain();
  poller_.WaitUntil([&] { return done() || (stop && stop()); }, timeout_ms,
                    [this](std::int64_t left) { ReadInput(left); });
  return done();
}

void NcursesTerminal::Flush() {
  Drain();
  // A sequence cut in the middle belongs to a key already typed: let it end
  // so that its tail does not become keys later.
  SettlePartialKey();
  keys_.clear();
}

void NcursesTerminal::SettlePartialKey() {
  // At most the Esc threshold.
  for (int i = 0; i < kReadsPerDrain; ++i) {
    const std::int64_t left = decoder_.MsUntilExpiry(poller_.NowMs());
    if (left < 0) break;
    ReadInput(left);
  }
}

void NcursesTerminal::Beep() { beep(); }

void NcursesTerminal::Drain() {
  for (int i = 0; i < kReadsPerDrain && ReadInput(0); ++i) {
  }
}

bool NcursesTerminal::ReadInput(std::int64_t timeout_ms) {
  std::int64_t wait = timeout_ms;
  const std::int64_t expiry = decoder_.MsUntilExpiry(poller_.NowMs());
  if (expiry >= 0 && (wait < 0 || expiry < wait)) wait = expiry;
  // Other programs' requests are served while the panel waits for a key,
  // and a resize is repainted.
  input_events_ = 0;
  bool polled = false;
  {
    const PollInterest reading(input_, POLLIN);
    polled = poller_.WaitOnce(wait);
  }
  if (!polled) {
    throw std::runtime_error(std::string("waiting for keys failed: ") + std::strerror(errno));
  }
  const std::int64_t now = poller_.NowMs();
  if ((input_events_ & POLLIN) != 0) {
    char buffer[512];
    const ssize_t got = ::read(input_fd_, buffer, sizeof buffer);
    if (got > 0) {
      ++presses_;
      Deliver(now, false, buffer, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    input_events_ = POLLHUP;
  }
  if ((input_events_ & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    // No terminal any more: nothing can be typed or shown, so the run ends.
    throw TerminalGone(128 + SIGHUP, "korvanta: the terminal has gone");
  }
  Deliver(now, true, nullptr, 0);
  return false;
}

void NcursesTerminal::Deliver(std::int64_t now_ms, bool expire_only, const char* bytes,
                              std::size_t length) {
  std::vector<DecodedInput> decoded;
  if (expire_only) {
    decoder_.Expire(now_ms, decoded);
  } else {
    decoder_.Feed(std::string_view(bytes, length), now_ms, decoded);
  }
  for (DecodedInput& input : decoded) {
    if (input.refused || keys_.size() >= kMaxTypeAhead) {
      Beep();
    } else {
      keys_.push_back(input.key);
    }
  }
}

void NcursesTerminal::ApplyResize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  painted_valid_ = false;
  clearok(curscr, TRUE);
  Paint();
}

void NcursesTerminal::Paint() {
  too_small_ = LINES < kMinRows || COLS < Screen::kColumns;
  if (too_small_) {
    PaintTooSmall();
    return;
  }
  // Column 81 is the cursor waiting at the end of the row: show it on column 80.
  const int column = std::min(model_.Column(), Screen::kColumns);
  const PaintedCursor cursor{model_.Row(), column, model_.Shape()};
  bool changed = !painted_valid_ || cursor != painted_cursor_;
  if (!painted_valid_) erase();
  const int rows = std::min(LINES, Screen::kRows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < Screen::kColumns; ++c) {
      const unsigned char code = model_.At(r + 1, c + 1);
      if (painted_valid_ && painted_[r][c] == code) continue;
      changed = true;
      const wchar_t text[2] = {Glyph(code), L'\0'};
      cchar_t cell;
      setcchar(&cell, text, A_NORMAL, 0, nullptr);
      mvadd_wch(r, c, &cell);  // the bottom-right cell reports ERR, yet is written
      painted_[r][c] = code;
    }
  }
  painted_valid_ = true;
  // A paint that changes nothing costs the terminal nothing.
  if (!changed) return;
  painted_cursor_ = cursor;
  move(std::min(model_.Row(), rows) - 1, column - 1);
  curs_set(CursorVisibility(model_.Shape()));
  refresh();
}

void NcursesTerminal::PaintTooSmall() {
  painted_valid_ = false;
  erase();
  const std::string message = "KORVANTA needs a terminal of at least " +
                              std::to_string(Screen::kColumns) + "x" + std::to_string(kMinRows) +
                              "; this one is " +
                              std::to_string(COLS) + "x" + std::to_string(LINES) + ".";
  mvaddstr(0, 0, message.c_str());  // wraps on a narrow terminal
  curs_set(0);
  refresh();
}

}  // namespace korvanta
