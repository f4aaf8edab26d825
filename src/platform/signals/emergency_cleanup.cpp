/*
 * Keeps a fixed table of cleanup functions that a signal handler can run. Registering claims a
 * free slot and publishes the function in it; unregistering undoes this in reverse order. Running
 * the cleanups does not empty their slots, so a second run calls them again until they are
 * unregistered.
 */
#include "platform/signals/emergency_cleanup.h"

#include <array>
#include <atomic>

namespace korvanta {
namespace {

struct Slot {
  std::atomic<bool> taken{false};
  std::atomic<void*> context{nullptr};
  std::atomic<EmergencyCleanup> cleanup{nullptr};  // set last, cleared first
};
static_assert(std::atomic<EmergencyCleanup>::is_always_lock_free &&
                  std::atomic<void*>::is_always_lock_free,
              "a signal handler may only use lock-free atomics");

// Process-wide by necessity: a signal handler can reach nothing but static
// data. Only lock-free atomics, so a handler may read it at any moment.
std::array<Slot, kMaxEmergencyCleanups> g_slots;

}  // namespace

bool RegisterEmergencyCleanup(EmergencyCleanup cleanup, void* context) {
  if (cleanup == nullptr) return false;
  for (Slot& slot : g_slots) {
    // The exchange returns the old value, so two threads cannot claim the same slot.
    if (slot.taken.exchange(true)) continue;
    slot.context.store(context);
    slot.cleanup.store(cleanup);
    return true;
  }
  return false;
}

void UnregisterEmergencyCleanup(EmergencyCleanup cleanup, void* context) {
  if (cleanup == nullptr) return;
  for (Slot& slot : g_slots) {
    // Function and context must both match; a pair registered twice holds two slots, and each call
    // frees one.
    if (slot.cleanup.load() != cleanup || slot.context.load() != context) continue;
    // A handler arriving between these stores finds no function and skips the slot. Clearing taken
    // last keeps a new registration out of a half-cleared slot.
    slot.cleanup.store(nullptr);
    slot.context.store(nullptr);
    slot.taken.store(false);
    return;
  }
}

void RunEmergencyCleanups() {
  for (Slot& slot : g_slots) {
    const EmergencyCleanup cleanup = slot.cleanup.load();
    if (cleanup != nullptr) cleanup(slot.context.load());
  }
}

void RunEmergencyCleanupsOf(EmergencyCleanup cleanup) {
  if (cleanup == nullptr) return;
  for (Slot& slot : g_slots) {
    if (slot.cleanup.load() == cleanup) cleanup(slot.context.load());
  }
}

bool AnyEmergencyCleanupOf(EmergencyCleanup cleanup, bool (*test)(const void* context, const void* arg),
                           const void* arg) {
  for (Slot& slot : g_slots) {
    if (slot.cleanup.load() == cleanup && test(slot.context.load(), arg)) return true;
  }
  return false;
}

}  // namespace korvanta
