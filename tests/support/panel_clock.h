#pragma once
// The time of day on the panel's row 5 as a sign of its command wait: the
// row is drawn by the signal-strength polls, which run only while the panel
// waits for a command key (never inside a command, a prompt or a sweep).
#include "tmux_session.h"

namespace korvanta::testing {

// Waits until the panel has shown `count` new times of day on row 5, each at
// most `timeout_ms` after the one before. Two new times span a second or
// more of the command wait; and since at most one poll runs between a key's
// arrival and its reading, two new times after a key also show that its
// command has ended, type-ahead flush included.
bool WaitForNewTimes(const TmuxSession& panel, int count = 2, int timeout_ms = 5000);

}  // namespace korvanta::testing
