// Any bytes as a settings file: the reader never fails and always leaves a
// state the program can run on.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/run_time_error.h"
#include "state/memory_bank.h"
#include "state/settings_reader.h"
#include "state/tables.h"

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvanta;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LiveSettings live;
  live.tag = " ";
  VfoBank vfos;
  MemoryBank bank;
  ReadSettingsRecords(bytes, live, vfos, bank);  // an exception here aborts the run

  // VFO A is active and live; both records carry their letters.
  Require(vfos.active == 'A');
  Require(live.tag == "A" && vfos.a.tag == "A" && vfos.b.tag == "B");
  Require(static_cast<const ReceiverSettings&>(live) == vfos.a);
  // The bank holds at most 99 memories and points at the last one read.
  Require(bank.count >= 1 && bank.count <= MemoryBank::kLimit);
  Require(bank.pointer == bank.count - 1);
  // Every memory is in use and loads back without a failure.
  for (int n = 1; n < bank.count; ++n) {
    ReceiverSettings loaded;
    try {
      Require(LoadEntry(bank, n, loaded) == " ");
    } catch (const RunTimeError&) {
      Require(false);
    }
  }
  // Without the letters A and B no record can be a VFO record: both VFOs
  // were never filled and must hold the default set-up, not zero steps.
  if (bytes.find('A') == std::string_view::npos && bytes.find('B') == std::string_view::npos) {
    ReceiverSettings defaults;
    ApplyDefaultSettings(defaults);
    defaults.tag = "A";
    Require(vfos.a == defaults);
    defaults.tag = "B";
    Require(vfos.b == defaults);
  }
  return 0;
}
