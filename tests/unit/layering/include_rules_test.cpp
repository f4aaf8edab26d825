// The folders are layers: each may include only the folders below it, and
// only the platform layer, the simulator and the programs see system headers.
// Inside the platform, each room (a folder of its own) uses only the rooms
// it must: the waits and the signal handling are shared, the rest stand apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace korvanta {
namespace {

namespace fs = std::filesystem;

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"base", {"base"}},
    {"seams", {"base", "seams"}},
    {"screen", {"base", "seams", "screen"}},
    {"state", {"base", "state"}},
    {"link", {"base", "seams", "state", "link"}},
    {"input", {"base", "input"}},
    {"net", {"base", "net"}},
    {"desk", {"base", "input", "desk"}},
    {"panel", {"base", "seams", "screen", "state", "link", "input", "net", "desk", "panel"}},
    {"platform", {"base", "seams", "screen", "input", "net", "platform"}},
    {"sim", {"base", "seams", "sim"}},
    {"scan", {"base", "seams", "state", "desk", "scan"}},
    {"memory_files", {"base", "seams", "state", "link", "input", "desk", "scan", "memory_files"}},
    {"rec", {"base", "seams", "desk", "scan", "rec"}},
    {"app",
     {"base", "seams", "screen", "state", "link", "input", "net", "desk", "panel", "platform", "sim",
      "scan", "memory_files", "rec", "app"}},
};

// The platform's rooms and the rooms each may include besides itself.
const std::map<std::string, std::set<std::string>> kRoomMayInclude = {
    {"wait", {}},
    {"signals", {}},
    {"files", {}},
    {"audio", {}},
    {"clock", {"wait", "signals"}},
    {"terminal", {"wait", "signals"}},
    {"serial", {"wait", "signals"}},
    {"sockets", {"wait", "signals"}},
};

// The panel's rooms (its folders) and the rooms each may include besides
// itself and the panel's own files. The panel's own files may include them.
const std::map<std::string, std::set<std::string>> kPanelRoomMayInclude = {
    {"remote", {}},
};

// Folders whose code may use the operating system's own headers.
const std::set<std::string> kSystemAllowed = {"platform", "sim", "app"};

const std::regex kQuoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
const std::regex kAngled(R"re(^\s*#\s*include\s*<([^>]+)>)re");
const std::regex kSystemHeader(
    R"re(^(unistd|fcntl|termios|poll|pty|signal|curses|ncurses|ncursesw/.*|netdb|dirent|pthread)\.h$|^(sys|netinet|arpa)/.*)re");

struct Include {
  std::string file;
  int line;
  std::string target;
  bool quoted;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch m;
    if (std::regex_search(text, m, kQuoted)) {
      found.push_back({file.string(), line, m[1], true});
    } else if (std::regex_search(text, m, kAngled)) {
      found.push_back({file.string(), line, m[1], false});
    }
  }
  return found;
}

// The layer of a source file: its folder under src/, or "sim".
std::string LayerOf(const fs::path& file, const fs::path& top) {
  const fs::path relative = fs::relative(file, top);
  const std::string first = relative.begin()->string();
  if (first == "sim") return "sim";
  return std::next(relative.begin())->string();
}

// The room of a path below src/ inside `layer` ("platform/serial/lock/x.h"
// is in the platform's "serial", "panel/remote/held_sets.h" in the panel's
// "remote"); empty for the layer's own files and anything else.
std::string RoomIn(const std::string& layer, const std::string& path_below_src) {
  const fs::path path(path_below_src);
  if (std::distance(path.begin(), path.end()) < 3 || path.begin()->string() != layer) return "";
  return std::next(path.begin())->string();
}

std::vector<fs::path> Sources(const fs::path& top) {
  std::vector<fs::path> files;
  for (const char* dir : {"src", "sim"}) {
    for (const auto& entry : fs::recursive_directory_iterator(top / dir)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".cpp" || ext == ".h") files.push_back(entry.path());
    }
  }
  return files;
}

TEST(Layering, EveryIncludePointsDownAndSystemHeadersStayInThePlatform) {
  const fs::path top = KORVANTA_SOURCE_DIR;
  std::vector<std::string> faults;
  int checked = 0;
  for (const fs::path& file : Sources(top)) {
    const std::string layer = LayerOf(file, top);
    for (const Include& inc : IncludesOf(file)) {
      ++checked;
      const std::string where = inc.file + ":" + std::to_string(inc.line) + ": " + inc.target;
      if (!inc.quoted) {
        if (std::regex_search(inc.target, kSystemHeader) && !kSystemAllowed.count(layer)) {
          faults.push_back(where + " (system header in " + layer + ")");
        }
        continue;
      }
      const std::size_t slash = inc.target.find('/');
      if (slash == std::string::npos) {
        // A header beside the file; only the simulator has those, and the
        // programs name the simulator's headers so.
        const bool simulator_header = layer == "app" && fs::exists(top / "sim" / inc.target);
        if (layer != "sim" && !simulator_header) faults.push_back(where + " (no layer named)");
        continue;
      }
      const std::string to = inc.target.substr(0, slash);
      const auto rule = kMayInclude.find(layer);
      if (rule == kMayInclude.end() || !rule->second.count(to)) {
        faults.push_back(where + " (" + layer + " may not include " + to + ")");
      }
    }
  }
  EXPECT_GT(checked, 100);  // the tree was found and read
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// Each room of `layer` includes only itself and the rooms its rule names.
// The layer's own files (in no room) may include any room where
// `own_files` is true; otherwise every file must be in a room.
void ExpectRoomsKeepTheirRules(const std::string& layer,
                               const std::map<std::string, std::set<std::string>>& rules, bool own_files,
                               int least_checked) {
  const fs::path top = KORVANTA_SOURCE_DIR;
  std::vector<std::string> faults;
  int checked = 0;
  for (const fs::path& file : Sources(top)) {
    if (LayerOf(file, top) != layer) continue;
    const std::string room = RoomIn(layer, fs::relative(file, top / "src").string());
    if (room.empty() && own_files) continue;
    const auto rule = rules.find(room);
    if (rule == rules.end()) {
      faults.push_back(file.string() + " (not in a room of the " + layer + ")");
      continue;
    }
    for (const Include& inc : IncludesOf(file)) {
      if (!inc.quoted) continue;
      const std::string to = RoomIn(layer, inc.target);
      if (to.empty()) continue;
      ++checked;
      if (to != room && !rule->second.count(to)) {
        faults.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + inc.target + " (" +
                         room + " may not include " + to + ")");
      }
    }
  }
  EXPECT_GT(checked, least_checked);  // the rooms were found and read
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(Layering, ThePlatformRoomsUseOnlyTheRoomsTheyMay) {
  ExpectRoomsKeepTheirRules("platform", kRoomMayInclude, false, 20);
}

TEST(Layering, ThePanelsRoomsUseOnlyTheRoomsTheyMay) {
  ExpectRoomsKeepTheirRules("panel", kPanelRoomMayInclude, true, 5);
}

// Within the panel, a header and its source are one unit, and units include
// one another one way only: a unit that includes another is above it, and
// nothing below it includes it back (the run object's header does not
// include what acts on the run, the held sets' carrying out does not call
// back into the command loop).
TEST(Layering, NoIncludeInsideThePanelRunsBackUp) {
  const fs::path top = KORVANTA_SOURCE_DIR;
  const auto unit_of = [](const std::string& path_below_src) {
    return fs::path(path_below_src).replace_extension().string();
  };
  std::map<std::string, std::set<std::string>> uses;
  std::map<std::pair<std::string, std::string>, std::string> where;
  for (const fs::path& file : Sources(top)) {
    if (LayerOf(file, top) != "panel") continue;
    const std::string from = unit_of(fs::relative(file, top / "src").string());
    uses[from];
    for (const Include& inc : IncludesOf(file)) {
      if (!inc.quoted || !inc.target.starts_with("panel/")) continue;
      const std::string to = unit_of(inc.target);
      if (to == from) continue;
      uses[from].insert(to);
      where.emplace(std::make_pair(from, to), inc.file + ":" + std::to_string(inc.line));
    }
  }
  // Depth first; a unit met again while it is on the path closes a cycle.
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> faults;
  const std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    state[unit] = 1;
    path.push_back(unit);
    for (const std::string& next : uses[unit]) {
      if (state[next] == 1) {
        std::string cycle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) {
          cycle += *it + " -> ";
        }
        faults.push_back(cycle + next + " (" + where[{unit, next}] + " runs back up)");
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[unit] = 2;
  };
  for (const auto& [unit, targets] : uses) {
    if (state[unit] == 0) visit(unit);
  }
  EXPECT_GT(uses.size(), 20u);  // the panel was found and read
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(Layering, EverySourceIncludesItsOwnHeaderFirst) {
  // So that each header is seen to stand on its own includes.
  const fs::path top = KORVANTA_SOURCE_DIR;
  int checked = 0;
  for (const fs::path& file : Sources(top)) {
    if (file.extension() != ".cpp") continue;
    const fs::path header = fs::path(file).replace_extension(".h");
    if (!fs::exists(header)) continue;
    ++checked;
    // src/ files name their header from src/, the simulator's by its name.
    const std::string own = LayerOf(file, top) == "sim"
                                ? header.filename().string()
                                : fs::relative(header, top / "src").string();
    const std::vector<Include> includes = IncludesOf(file);
    if (includes.empty() || !includes.front().quoted || includes.front().target != own) {
      ADD_FAILURE() << file.string() << " does not include \"" << own << "\" first";
    }
  }
  EXPECT_GT(checked, 50);
}

TEST(Layering, TheRulesAreAcyclic) {
  // A layer that two layers may include of each other would let a cycle in.
  for (const auto& [layer, allowed] : kMayInclude) {
    for (const std::string& to : allowed) {
      if (to == layer) continue;
      const auto back = kMayInclude.find(to);
      ASSERT_NE(back, kMayInclude.end()) << to;
      EXPECT_FALSE(back->second.count(layer)) << layer << " <-> " << to;
    }
  }
}

TEST(Layering, EachHeaderHasItsOwnSourceOrIsHeaderOnly) {
  // A header's declarations live in the .cpp of the same name; interfaces
  // and constant tables are headers alone.
  const fs::path top = KORVANTA_SOURCE_DIR;
  for (const fs::path& file : Sources(top)) {
    if (file.extension() != ".cpp") continue;
    const fs::path header = fs::path(file).replace_extension(".h");
    if (fs::exists(header)) continue;
    // Only the programs' entries stand alone.
    const std::string name = file.filename().string();
    if (name == "main.cpp" || name == "demo.cpp" || name.ends_with("_main.cpp")) continue;
    ADD_FAILURE() << file.string() << " has no header of its own name";
  }
}

}  // namespace
}  // namespace korvanta
