#pragma once
// Capture from an ALSA device (PipeWire and PulseAudio through "default"),
// 16-bit interleaved, at the rate and channels asked or as the card gives.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace korvanta {

// The device cannot be used: the text says which and why, in one line.
class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AlsaCapture {
 public:
  // rate/channels 0: what the device offers nearest 48000 Hz and mono.
  // Opening never waits for a busy or missing device.
  AlsaCapture(const std::string& device, unsigned rate, unsigned channels);
  ~AlsaCapture();
  AlsaCapture(const AlsaCapture&) = delete;
  AlsaCapture& operator=(const AlsaCapture&) = delete;

  unsigned rate() const { return rate_; }
  unsigned channels() const { return channels_; }
  std::size_t period_frames() const { return period_; }
  // Blocks in ALSA's wait (at most `timeout_ms`) until frames are there,
  // then reads up to buffer.size() / channels frames; 0 after the timeout.
  // An overrun is recovered and counted.
  std::size_t Read(std::span<std::int16_t> buffer, int timeout_ms);
  std::uint64_t overruns() const { return overruns_; }

 private:
  void* pcm_ = nullptr;  // snd_pcm_t, kept out of the header
  unsigned rate_ = 0;
  unsigned channels_ = 0;
  std::size_t period_ = 0;
  std::uint64_t overruns_ = 0;
  std::string device_;
};

}  // namespace korvanta
