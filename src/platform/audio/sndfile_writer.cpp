#include "platform/audio/sndfile_writer.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "seams/file_system.h"

namespace korvanta {
namespace {

SNDFILE* File(void* f) { return static_cast<SNDFILE*>(f); }

int FormatCode(SoundFormat format) {
  switch (format) {
    case SoundFormat::kFlac: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case SoundFormat::kWav: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFormat::kRf64: return SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
  }
  return 0;
}

[[noreturn]] void Fail(const std::string& path, const std::string& reason) {
  throw FileError(ErrorNumber::kDeviceIoError, "cannot write the recording " + path, reason);
}

}  // namespace

SndfileWriter::SndfileWriter(const std::string& path, SoundFormat format, int rate, int channels)
    : channels_(channels), path_(path) {
  // O_EXCL|O_NOFOLLOW: a take never replaces a file, nor writes through a link.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    const int err = errno;
    throw FileError(err == ENOSPC ? ErrorNumber::kDiskFull : ErrorNumber::kPathFileAccessError,
                    "cannot create the recording " + path, std::strerror(err));
  }
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = FormatCode(format);
  file_ = sf_open_fd(fd_, SFM_WRITE, &info, SF_FALSE);
  if (file_ == nullptr) {
    const std::string reason = sf_strerror(nullptr);
    ::close(fd_);
    ::unlink(path.c_str());
    Fail(path, reason);
  }
  // The header carries the length written so far after every write, so
  // a WAV read after a crash is whole to its last write, not empty.
  sf_command(File(file_), SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
}

SndfileWriter::~SndfileWriter() {
  try {
    Close();
  } catch (const FileError&) {
    // A writer dropped without Close, on the way out of a failure: the one
    // that is being told already.
  }
}

void SndfileWriter::Write(std::span<const std::int16_t> samples) {
  if (file_ == nullptr) return;
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(channels_));
  if (sf_writef_short(File(file_), samples.data(), frames) != frames) Fail(path_, sf_strerror(File(file_)));
}

void SndfileWriter::Sync() {
  if (file_ == nullptr) return;
  sf_command(File(file_), SFC_UPDATE_HEADER_NOW, nullptr, 0);
  sf_write_sync(File(file_));
  ::fsync(fd_);
}

std::uint64_t SndfileWriter::Bytes() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

void SndfileWriter::Close() {
  if (file_ == nullptr) return;
  // sf_close writes the final header; its error text is gone once it returns.
  const int closed = sf_close(File(file_));
  file_ = nullptr;
  const bool synced = ::fsync(fd_) == 0;
  const int err = errno;
  ::close(fd_);
  fd_ = -1;
  if (closed != 0) Fail(path_, sf_error_number(closed));
  if (!synced) Fail(path_, std::strerror(err));
}

}  // namespace korvanta
