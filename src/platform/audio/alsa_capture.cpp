/*
 * Opens an ALSA device for interleaved 16-bit capture and reads frames from it with a bounded
 * wait. The constructor settles format, channels, rate, period and buffer in turn, and stores the
 * results that Read depends on, such as the channel count. Every failure after the open closes the
 * handle before throwing, because a constructor that throws never reaches its destructor.
 */
#include "platform/audio/alsa_capture.h"

#include <alsa/asoundlib.h>

namespace korvanta {
namespace {

snd_pcm_t* Pcm(void* p) { return static_cast<snd_pcm_t*>(p); }

// ALSA's own diagnostics would go to standard error beside ours; the
// failure is told once, by the code that meets it.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

[[noreturn]] void Fail(const std::string& device, const char* what, int code) {
  throw AudioError("cannot " + std::string(what) + " the audio device \"" + device + "\": " + snd_strerror(code) +
                   " (choose one with --audio-device NAME; arecord -L lists them)");
}

}  // namespace

AlsaCapture::AlsaCapture(const std::string& device, unsigned rate, unsigned channels) : device_(device) {
  // Set before the open, so that messages from the open itself are silenced too.
  snd_lib_error_set_handler(Quiet);
  snd_pcm_t* pcm = nullptr;
  // Non-blocking open: a device another program holds fails at once.
  int rc = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK);
  if (rc < 0) Fail(device, "open", rc);
  pcm_ = pcm;
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  snd_pcm_hw_params_any(pcm, hw);
  if ((rc = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0 ||
      (rc = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE)) < 0) {
    snd_pcm_close(pcm);
    Fail(device, "take 16-bit samples from", rc);
  }
  unsigned want_channels = channels == 0 ? 1 : channels;
  if ((rc = snd_pcm_hw_params_set_channels_near(pcm, hw, &want_channels)) < 0) {
    snd_pcm_close(pcm);
    Fail(device, "set the channels of", rc);
  }
  unsigned want_rate = rate == 0 ? 48000 : rate;
  if ((rc = snd_pcm_hw_params_set_rate_near(pcm, hw, &want_rate, nullptr)) < 0) {
    snd_pcm_close(pcm);
    Fail(device, "set the rate of", rc);
  }
  // Periods of about 100 ms: the meter and the af trigger look at each.
  snd_pcm_uframes_t period = want_rate / 10;
  snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr);
  // Eight periods of slack: at 48000 Hz a period is 4800 frames and the buffer 38400, so a reader
  // may lag about 800 ms before an overrun.
  snd_pcm_uframes_t buffer = period * 8;
  snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer);
  if ((rc = snd_pcm_hw_params(pcm, hw)) < 0) {
    snd_pcm_close(pcm);
    Fail(device, "configure", rc);
  }
  // Read back after the configuration is installed, since the device may have settled on another
  // period than the one proposed.
  snd_pcm_hw_params_get_period_size(hw, &period, nullptr);
  // Only a nonzero request is strict: 44100 asked and 48000 granted throws, while 0 accepts
  // whatever came nearest.
  if ((channels != 0 && want_channels != channels) || (rate != 0 && want_rate != rate)) {
    snd_pcm_close(pcm);
    throw AudioError("the audio device \"" + device + "\" offers " + std::to_string(want_rate) + " Hz, " +
                     std::to_string(want_channels) + " channel(s), not what --rate/--channels ask");
  }
  rate_ = want_rate;
  channels_ = want_channels;
  period_ = period;
  if ((rc = snd_pcm_start(pcm)) < 0 && rc != -EBADFD) {
    snd_pcm_close(pcm);
    Fail(device, "start", rc);
  }
}

AlsaCapture::~AlsaCapture() {
  if (pcm_ != nullptr) snd_pcm_close(Pcm(pcm_));
}

std::size_t AlsaCapture::Read(std::span<std::int16_t> buffer, int timeout_ms) {
  snd_pcm_t* pcm = Pcm(pcm_);
  const auto frames = static_cast<snd_pcm_uframes_t>(buffer.size() / channels_);
  // The handle is non-blocking, so a call that finds no frames gets -EAGAIN, waits, and reads
  // again. Three attempts without frames end in 0, like a timeout.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const snd_pcm_sframes_t got = snd_pcm_readi(pcm, buffer.data(), frames);
    if (got > 0) return static_cast<std::size_t>(got);
    if (got == -EAGAIN || got == 0) {
      const int ready = snd_pcm_wait(pcm, timeout_ms);
      if (ready == 0) return 0;
      if (ready > 0) continue;
      if (ready != -EPIPE && ready != -ESTRPIPE) Fail(device_, "read from", ready);
    }
    const int code = got < 0 ? static_cast<int>(got) : -EPIPE;
    if (code == -EPIPE) ++overruns_;
    if (snd_pcm_recover(pcm, code, 1) < 0) Fail(device_, "read from", code);
    // Recovery from an overrun prepares the stream without starting it, so capture is set going
    // again here.
    snd_pcm_start(pcm);
  }
  return 0;
}

}  // namespace korvanta
