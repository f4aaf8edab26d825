/*
 * Builds the synthetic audio a recorder test captures, runs the command under test and reads back
 * what it left on disk. ToneAt's samples go through TestSoundCard, whose returned path belongs in
 * the command's environment; Recordings then finds the files for Decode. Background holds the only
 * lasting state, the child's pid and whether it has been reaped.
 */
#include "rec_rig.h"

#include <signal.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

namespace korvanta::testing {

std::vector<std::int16_t> ToneAt(std::size_t onset, std::size_t end, std::size_t length, int rate) {
  std::vector<std::int16_t> s(length, 0);
  for (std::size_t i = onset; i < end && i < length; ++i) {
    // The phase counts from sample 0, not from `onset`: at 12000 Hz a cycle is 12 samples, so
    // sample 1 is 4000 and sample 3 the peak, 8000.
    s[i] = static_cast<std::int16_t>(std::lround(8000 * std::sin(2 * M_PI * 1000.0 * static_cast<double>(i) / rate)));
  }
  return s;
}

std::filesystem::path TestSoundCard(const std::filesystem::path& dir, const std::vector<std::int16_t>& samples) {
  const std::filesystem::path raw = dir / "card.raw";
  std::ofstream(raw, std::ios::binary)
      .write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
  const std::filesystem::path conf = dir / "asound.conf";
  std::ofstream(conf) << "pcm.tone {\n  type file\n  slave.pcm { type null }\n  file \"/dev/null\"\n  infile \""
                      << raw.string() << "\"\n  format \"raw\"\n}\n";
  return conf;
}

Decoded Decode(const std::filesystem::path& file) {
  Decoded d;
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (f == nullptr) return d;
  d.opened = true;
  d.rate = info.samplerate;
  d.channels = info.channels;
  std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(info.channels));
  while (true) {
    const sf_count_t got = sf_readf_short(f, chunk.data(), 4096);
    if (got <= 0) break;
    // `got` counts frames, not values: 100 stereo frames append 200 samples.
    d.samples.insert(d.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  sf_close(f);
  return d;
}

std::vector<std::filesystem::path> Recordings(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".flac" || ext == ".wav") found.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes results comparable.
  std::sort(found.begin(), found.end());
  return found;
}

Background::Background(const std::string& command, const std::filesystem::path& dir) {
  // Both exec steps keep the pid, so Kill signals the command itself, not a shell around it; env
  // accepts leading NAME=value settings.
  const std::string line = "cd '" + dir.string() + "' && exec env " + command + " </dev/null >run.out 2>run.err";
  pid_ = ::fork();
  if (pid_ == 0) {
    ::execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
    ::_exit(127);
  }
}

Background::~Background() {
  // Once Wait has reaped the child, its pid may belong to another process.
  if (!ended_ && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

int Background::Wait(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      // Death by SIGINT (2) gives 130, as a shell reports it.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // On timeout the child runs on, for another Wait or the destructor.
  return -1;
}

void Background::Kill(int signal) { ::kill(pid_, signal); }

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace korvanta::testing
