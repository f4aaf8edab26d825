#include "platform/audio/flac_writer.h"

#include <FLAC/stream_encoder.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "seams/file_system.h"

namespace korvanta {
namespace {

// STREAMINFO follows "fLaC" and its block header; its bytes 10-17 hold the
// rate (20 bits), channels - 1 (3), bits - 1 (5) and the length (36).
constexpr off_t kRateAndLengthAt = 4 + 4 + 10;
constexpr int kBits = 16;

FLAC__StreamEncoder* Encoder(void* e) { return static_cast<FLAC__StreamEncoder*>(e); }

FLAC__StreamEncoderWriteStatus WriteBack(const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes,
                                         uint32_t samples, uint32_t, void* writer) {
  return static_cast<FlacWriter*>(writer)->WriteOut(buffer, bytes, samples)
             ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
             : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
}

FLAC__StreamEncoderSeekStatus SeekBack(const FLAC__StreamEncoder*, FLAC__uint64 offset, void* writer) {
  return static_cast<FlacWriter*>(writer)->SeekTo(offset) ? FLAC__STREAM_ENCODER_SEEK_STATUS_OK
                                                          : FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
}

FLAC__StreamEncoderTellStatus TellBack(const FLAC__StreamEncoder*, FLAC__uint64* offset, void* writer) {
  *offset = static_cast<FlacWriter*>(writer)->Offset();
  return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
}

bool WriteAll(int fd, const unsigned char* bytes, std::size_t size, std::uint64_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

}  // namespace

unsigned FlacBlockSize(int rate) {
  const int subset_limit = rate <= 48000 ? 4608 : 16384;
  for (int size = std::min(subset_limit, rate / 2); size >= 16; --size) {
    if (rate % size == 0) return static_cast<unsigned>(size);
  }
  return 4096;
}

FlacWriter::FlacWriter(const std::string& path, int rate, int channels)
    : rate_(rate), channels_(channels), path_(path) {
  // O_EXCL|O_NOFOLLOW: a take never replaces a file, nor writes through a link.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int err = errno;
    throw FileError(err == ENOSPC ? ErrorNumber::kDiskFull : ErrorNumber::kPathFileAccessError,
                    "cannot create the recording " + path, std::strerror(err));
  }
  FLAC__StreamEncoder* e = FLAC__stream_encoder_new();
  encoder_ = e;
  if (e == nullptr) {
    Release();
    ::unlink(path.c_str());
    Fail("out of memory");
  }
  FLAC__stream_encoder_set_channels(e, static_cast<uint32_t>(channels));
  FLAC__stream_encoder_set_bits_per_sample(e, kBits);
  FLAC__stream_encoder_set_sample_rate(e, static_cast<uint32_t>(rate));
  FLAC__stream_encoder_set_compression_level(e, 5);
  FLAC__stream_encoder_set_blocksize(e, FlacBlockSize(rate));
  // The length stays 0 (unknown) in the first header; each frame then sets
  // it, and the close writes it with the MD5 sum.
  FLAC__stream_encoder_set_total_samples_estimate(e, 0);
  if (FLAC__stream_encoder_init_stream(e, WriteBack, SeekBack, TellBack, nullptr, this) !=
      FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
    const std::string reason = write_errno_ != 0 ? std::strerror(write_errno_)
                                                 : FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(e)];
    Release();
    ::unlink(path.c_str());
    Fail(reason);
  }
}

FlacWriter::~FlacWriter() {
  try {
    Close();
  } catch (const FileError&) {
    // A writer dropped without Close, on the way out of a failure: the one
    // that is being told already.
  }
}

void FlacWriter::Fail(const std::string& reason) {
  throw FileError(write_errno_ == ENOSPC ? ErrorNumber::kDiskFull : ErrorNumber::kDeviceIoError,
                  "cannot write the recording " + path_, reason);
}

bool FlacWriter::WriteOut(const unsigned char* bytes, std::size_t size, unsigned frames) {
  if (!WriteAll(fd_, bytes, size, offset_)) {
    write_errno_ = errno != 0 ? errno : EIO;
    return false;
  }
  offset_ += size;
  if (frames == 0) return true;  // a header block
  // The frame is on the disk: the header counts it. Written after the
  // frame, so that a kill between the two leaves a length one frame short,
  // never one past the end.
  frames_on_disk_ += frames;
  const auto rate = static_cast<std::uint32_t>(rate_);
  const std::uint64_t length = frames_on_disk_;
  const unsigned char field[8] = {
      static_cast<unsigned char>(rate >> 12),
      static_cast<unsigned char>(rate >> 4),
      static_cast<unsigned char>((rate & 0xF) << 4 | (channels_ - 1) << 1 | (kBits - 1) >> 4),
      static_cast<unsigned char>(((kBits - 1) & 0xF) << 4 | (length >> 32 & 0xF)),
      static_cast<unsigned char>(length >> 24),
      static_cast<unsigned char>(length >> 16),
      static_cast<unsigned char>(length >> 8),
      static_cast<unsigned char>(length),
  };
  if (!WriteAll(fd_, field, sizeof field, kRateAndLengthAt)) {
    write_errno_ = errno != 0 ? errno : EIO;
    return false;
  }
  return true;
}

bool FlacWriter::SeekTo(std::uint64_t offset) {
  offset_ = offset;
  return true;
}

void FlacWriter::Write(std::span<const std::int16_t> samples) {
  if (encoder_ == nullptr) return;
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels_);
  wide_.assign(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(frames * static_cast<std::size_t>(channels_)));
  if (!FLAC__stream_encoder_process_interleaved(Encoder(encoder_), wide_.data(), static_cast<uint32_t>(frames))) {
    Fail(write_errno_ != 0 ? std::strerror(write_errno_)
                           : FLAC__StreamEncoderStateString[FLAC__stream_encoder_get_state(Encoder(encoder_))]);
  }
}

void FlacWriter::Sync() {
  // The header is current already; this takes it and the frames past a
  // power cut.
  if (fd_ >= 0) ::fsync(fd_);
}

std::uint64_t FlacWriter::Bytes() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

void FlacWriter::Close() {
  if (encoder_ == nullptr) return;
  // The last short block, and the header with its MD5 sum. Should it fail
  // (a full disk), the file still reads whole to its last frame, and the
  // take is told it lost its end.
  const bool finished = FLAC__stream_encoder_finish(Encoder(encoder_)) != 0;
  const bool synced = ::fsync(fd_) == 0;
  if (synced == false && write_errno_ == 0) write_errno_ = errno;
  Release();
  if (!finished || !synced) Fail(write_errno_ != 0 ? std::strerror(write_errno_) : "its end could not be written");
}

void FlacWriter::Release() {
  if (encoder_ != nullptr) FLAC__stream_encoder_delete(Encoder(encoder_));
  encoder_ = nullptr;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace korvanta
