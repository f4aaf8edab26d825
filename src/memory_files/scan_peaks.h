#pragma once
// A band scan's peaks as memories: from korvanta-scan's --peaks-csv (named
// by the schedule's station when it had one) or from its --csv readings,
// where the peaks are found as the scan finds them.
#include <optional>
#include <string_view>
#include <vector>

#include "memory_files/memory_csv.h"
#include "scan/station_names.h"
#include "state/receiver_settings.h"

namespace korvanta::memory_files {

enum class ScanFile {
  kPeaks,     // frequency_hz,utc,db,step_hz,station
  kReadings,  // frequency_hz,utc,raw,db
};

// Which of korvanta-scan's files the text is, by its header; nothing for
// any other file.
std::optional<ScanFile> ScanFileOf(std::string_view text);

// The peaks, strongest first, each an AM memory on the scan's step (else the
// largest whose grid holds it), named by its station: the file's, else the
// one `names` (a schedule) has on the air there at the reading's time, else
// by its frequency. Readings are read by their last complete pass. Rows that
// cannot be read are left out with their line.
MemoryFile ReadScanPeaks(std::string_view text, const scan::StationNames* names = nullptr);

// `existing` followed by the `additions` not already there (a memory on the
// same frequency, to the hertz, in the same mode), up to 99: the others are
// listed in `left_out`. Each taken addition gets its memory number.
std::vector<ReceiverSettings> WithAdded(const std::vector<ReceiverSettings>& existing,
                                        std::vector<ImportedMemory>& additions, std::vector<LeftOut>& left_out);

}  // namespace korvanta::memory_files
