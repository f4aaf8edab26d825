#pragma once
// The memory files korvanta-mem reads and writes: CHIRP's generic CSV, and
// a plain CSV of the panel's own fields.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "memory_files/memory_mapping.h"
#include "state/receiver_settings.h"

namespace korvanta::memory_files {

enum class MemoryFormat { kChirp, kPlain };

// CHIRP's columns, in the order CHIRP writes them.
inline constexpr const char* kChirpHeader[] = {
    "Location", "Name",   "Frequency", "Duplex", "Offset",  "Tone",    "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode", "TStep",
    "Skip",     "Power",  "Comment",   "URCALL", "RPT1CALL", "RPT2CALL", "DVCODE"};
// The plain file's columns: Frequency in MHz, Bandwidth and BFO in Hz, Step
// in kHz, as the panel's prompts take them.
inline constexpr const char* kPlainHeader[] = {"Number", "Name", "Frequency", "Mode", "Filter", "Bandwidth",
                                               "BFO",    "AGC",  "Step",      "Volume", "LineLevel"};

struct ImportedMemory {
  int line = 0;                  // where its row starts in the file
  MappedMemory memory;
  int number = 0;                // the memory it becomes, when not its place in the file's order
};

struct LeftOut {
  int line = 0;
  std::string what;    // the entry as the file names it: "Location 7, BBC, 9.580000"
  std::string reason;
};

struct MemoryFile {
  MemoryFormat format = MemoryFormat::kChirp;
  std::vector<ImportedMemory> memories;  // in order of their numbers, at most 99
  std::vector<LeftOut> left_out;         // every entry that could not be taken, in file order
};

// A file that is neither of the two forms; nothing of it is used.
class NotUnderstood : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads either form, told by its header line (column names in any case and
// order; columns it does not know are passed over). Entries are ordered by
// their Location or Number; those past the 99th are left out, with every
// entry that cannot be mapped.
MemoryFile ReadMemoryFile(std::string_view text);

// The memories, numbered from 1, in either form.
std::string MemoryFileText(MemoryFormat format, const std::vector<ReceiverSettings>& memories);

}  // namespace korvanta::memory_files
