// Random keys and answers typed into the real panel in a real terminal while
// the simulated receiver fails: it goes silent, hangs up and comes back,
// answers with garbage. The panel must never crash or hang, must leave the
// terminal restored however it ends, and every settings file it writes must
// read back as written.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "settings_round_trip.h"
#include "sim_process.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace korvanta::testing {
namespace {

const std::vector<std::string>& TmuxKeys() {
  static const std::vector<std::string> keys = {
      "F", "f", "S", "B", "V", "L", "C", "A", "M", "T", "G", "U", "D", "R", "r", "y", "h",
      "=", "Tab", "Up", "Down", "Left", "Right", "Home", "End", "Escape", "PPage", "NPage",
      "IC", "DC", "F1", "Enter", "Enter", "Enter", "BSpace", "0", "1", "2", "5", "9", ".",
      "-", ",", "x", "Up", "Down", "Left", "Home",
  };
  return keys;
}

struct Round {
  std::vector<std::string> receiver_options;
};

TEST(RandomKeySoak, RealPanelWithAFailingReceiver) {
  const Round rounds[] = {
      {{}}, {{"--garbage"}}, {{"--no-z", "--banner"}}, {{"--return-after", "1"}},
  };
  TempDir dir;  // one settings file carried through every round
  int round_number = 0;
  for (const Round& round : rounds) {
    SCOPED_TRACE("round " + std::to_string(round_number));
    std::mt19937 rng(static_cast<std::mt19937::result_type>(100 + round_number++));
    SimProcess receiver(dir.path(), round.receiver_options);
    ASSERT_TRUE(receiver.running());
    TmuxSession panel(std::string(KORVANTA_BIN_DIR) + "/korvanta-e2e 2>>errors.txt; s=$?; stty -a > stty.txt; exit $s", dir.path());
    ASSERT_TRUE(panel.WaitForText("KORVANTA (Ver. 1.11)", 10000));
    const auto& keys = TmuxKeys();
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    for (int i = 0; i < 150 && !panel.Dead(); ++i) {
      panel.SendKey(keys[pick(rng)]);
      TmuxSession::Sleep(std::uniform_int_distribution<int>(5, 60)(rng));
      if (i % 40 == 20) receiver.Signal(SIGUSR1);  // hang up, come back
      if (i % 50 == 30) receiver.Signal(SIGUSR2);  // silent on, then off
    }
    // Out of any prompt, list, choice or sweep, then quit. The q goes only
    // to the command wait, which shows as the panel with the cursor hidden
    // at the prompt row's start: a key that ends a pause is thrown away with
    // the rest of that command's type-ahead, and a q typed into a prompt
    // may be refused (the step entry asks again for a step it cannot use).
    // An empty answer ends a prompt (its cursor shows) at once; a list, a
    // choice or a sweep, which wait without a sign of their own, get an
    // Enter once the panel has stayed away from the command wait for longer
    // than any pause and identification take. A panel that hangs never ends.
    for (int i = 0; i < 12 && !panel.Dead(); ++i) {
      bool at_command_wait = false;
      panel.WaitFor([&](const std::vector<std::string>& rows) {
        const TmuxSession::Cursor cursor = panel.CursorState();
        at_command_wait = !cursor.shown && cursor.x == 1 && cursor.y == 6 &&
                          rows.at(2).find("KORVANTA (Ver. 1.11)") != std::string::npos;
        return at_command_wait || cursor.shown;
      }, 6000);
      if (at_command_wait) {
        panel.SendKey("q");
        panel.WaitForExit(3000);
      } else if (!panel.Dead()) {
        panel.SendKey("Enter");
      }
    }
    if (!panel.WaitForExit(5000)) {
      std::string screen;
      for (const std::string& row : panel.Capture()) screen += row + "\n";
      FAIL() << "the panel did not end:\n" << screen << dir.Read("errors.txt");
    }
    const int status = panel.ExitStatus();
    EXPECT_TRUE(status == 0 || status == 1) << status;
    std::printf("round %d: status %d\n", round_number - 1, status);
    // The terminal is restored: the panel's screen is gone and the shell
    // after it finds the line discipline back in its cooked mode.
    for (const std::string& row : panel.Capture()) {
      EXPECT_EQ(row.find("Ten-Tec"), std::string::npos) << row;
    }
    const std::string modes = dir.Read("stty.txt");
    EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
    EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
    if (status == 0) {
      // No settings file where it started: the data directory's.
      const std::string file = dir.Read(".xdg/data/korvanta/KORVAHST.DAT");
      ASSERT_FALSE(file.empty());
      EXPECT_EQ(RewrittenSettings(file), file);
    }
  }
}

}  // namespace
}  // namespace korvanta::testing
