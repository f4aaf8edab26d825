#pragma once
// korvanta-scan --memories --record: every stop recorded through the
// recorder of korvanta-rec. The sound card is read beside the scan into the
// pre-roll; a stop opens a take with what the receiver heard since it was
// tuned to the channel (at most the pre-roll), the scan going on ends it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/recording_options.h"
#include "scan/memory_scan_run.h"

namespace korvanta {

struct ScanRecordOptions : RecordingOptions {
  std::string directory;
};

// False where korvanta-scan was built without the recorder's libraries.
bool ScanCanRecord();

class ScanRecording {
 public:
  // Opens the card and starts reading it; throws std::runtime_error with
  // one line (no card, no directory to write in).
  explicit ScanRecording(const ScanRecordOptions& options);
  ~ScanRecording();
  ScanRecording(const ScanRecording&) = delete;
  ScanRecording& operator=(const ScanRecording&) = delete;

  // A stop: the take opened, named from `mode` and `station`; its path
  // (relative to the directory), or empty when the recording has failed.
  std::string Stopped(const scan::Hit& hit, const std::string& mode, const std::string& station);
  // A reading during the stop, for the sidecar's strength series.
  void Heard(const scan::Hit& hit, double db);
  // The scan went on (or ended): the take ends at that moment, to the frame.
  void Resumed(const scan::Hit& hit);
  // The card or a file failed: the open take closed and marked; the scan
  // should end. Empty while all is well.
  std::string Failure() const;
  // Ends the last take and the reading of the card; the summary's lines.
  std::vector<std::string> Finish();

  struct Inside;  // where the recorder is built

 private:
  std::unique_ptr<Inside> inside_;
};

}  // namespace korvanta
