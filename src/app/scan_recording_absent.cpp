// korvanta-scan built without the recorder's libraries (ALSA, libsndfile, libFLAC): --record is refused at
// the command line (ScanCanRecord), so nothing here is ever reached.
#include <stdexcept>

#include "app/scan_recording.h"

namespace korvanta {

struct ScanRecording::Inside {};

bool ScanCanRecord() { return false; }

ScanRecording::ScanRecording(const ScanRecordOptions&) {
  throw std::runtime_error("this korvanta-scan was built without the recorder's libraries");
}
ScanRecording::~ScanRecording() = default;
std::string ScanRecording::Stopped(const scan::Hit&, const std::string&, const std::string&) { return ""; }
void ScanRecording::Heard(const scan::Hit&, double) {}
void ScanRecording::Resumed(const scan::Hit&) {}
std::string ScanRecording::Failure() const { return ""; }
std::vector<std::string> ScanRecording::Finish() { return {}; }

}  // namespace korvanta
