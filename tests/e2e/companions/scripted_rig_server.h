#pragma once
// A rigctld-protocol server that answers from a script, for companions
// facing a server that lies, floods or stalls. It listens on 127.0.0.1 on a
// port of the system's choice, takes one connection, and writes down every
// line it receives.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvanta::testing {

// What the server does with one line received.
struct ScriptedAnswer {
  enum class Kind {
    kBytes,    // send `bytes` (line ends included), then read on
    kFlood,    // send `bytes` again and again without a line end, until the client goes
    kTrickle,  // send one byte of `bytes` every `every_ms`, cycling, until the client goes
  };
  Kind kind = Kind::kBytes;
  std::string bytes;
  int every_ms = 0;
};

using RigScript = std::function<ScriptedAnswer(const std::string& line)>;

class ScriptedRigServer {
 public:
  explicit ScriptedRigServer(RigScript script);
  ~ScriptedRigServer();
  ScriptedRigServer(const ScriptedRigServer&) = delete;
  ScriptedRigServer& operator=(const ScriptedRigServer&) = delete;

  int port() const { return port_; }
  // The lines received so far, without their line ends.
  std::vector<std::string> Received() const;
  // Bytes sent in all.
  std::size_t BytesSent() const;

 private:
  void Serve();
  void Note(const std::string& line);

  RigScript script_;
  int listen_fd_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> received_;
  std::size_t sent_ = 0;
  std::thread thread_;
};

// The answers of a well-behaved receiver on `hz` (it takes every F and
// reads the strength as -20 dB), with `lie` consulted first: when it gives
// an answer, that one goes out instead.
RigScript HonestRigExcept(long long hz, std::function<std::optional<ScriptedAnswer>(const std::string&)> lie);

}  // namespace korvanta::testing
