#pragma once
// Running a companion program to its end from a test, and the servers it
// talks to: the demo listening in a pane, Hamlib's rigctld.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../net/network_client.h"  // FreePort

namespace korvanta::testing {

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `command` (a shell command line) in `dir` with no terminal and waits
// for its end.
Finished RunInDir(const std::string& command, const std::filesystem::path& dir);

// The built program `name` with the shell-quoted `args`.
std::string Program(const std::string& name, const std::vector<std::string>& args);

// rigctld -m 1 (Hamlib's dummy rig) on 127.0.0.1 and `port`, stopped at the end.
class DummyRigctld {
 public:
  explicit DummyRigctld(int port);
  ~DummyRigctld();
  DummyRigctld(const DummyRigctld&) = delete;
  DummyRigctld& operator=(const DummyRigctld&) = delete;
  bool listening() const { return listening_; }
  // AskServer, asked again when the connection ends without an answer: on
  // a loaded machine rigctld resets a fresh connection now and then (3 of
  // 120 seen), which says nothing about the program under test.
  std::string Ask(const std::string& line) const;

 private:
  int port_;
  pid_t pid_ = -1;
  bool listening_ = false;
};

// One line sent to a rigctld-protocol server, the first answer line back.
std::string AskServer(int port, const std::string& line);

}  // namespace korvanta::testing
