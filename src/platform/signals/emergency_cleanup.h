#pragma once
// Work that must still be done when a signal ends the program past every
// destructor, such as handing a serial line back and removing its lock file:
// the one table of it in the process. The signal handlers of
// TerminalSignals run these after the terminal is restored and before the
// process ends, in the order registered.
//
// A cleanup runs inside a signal handler: it may only make async-signal-safe
// calls (unlink, close, write, tcsetattr, ...) and touch data that stays
// valid while it is registered. Register it once the thing to clean up
// exists, unregister it when the thing is gone the normal way.
#include <cstddef>

namespace korvanta {

using EmergencyCleanup = void (*)(void* context);

// A panel needs a few, its serial line among them.
inline constexpr std::size_t kMaxEmergencyCleanups = 8;

// False when all kMaxEmergencyCleanups slots are taken. Safe to call while
// the handlers are installed: a handler sees a slot filled or empty, never
// half filled.
bool RegisterEmergencyCleanup(EmergencyCleanup cleanup, void* context);
// Frees the slot of this cleanup and context; nothing when there is none.
void UnregisterEmergencyCleanup(EmergencyCleanup cleanup, void* context);
// Runs every registered cleanup. Async-signal-safe; the signal handlers call
// it, and a test may.
void RunEmergencyCleanups();
// Runs the registered cleanups that are `cleanup`, each with its context.
// Async-signal-safe.
void RunEmergencyCleanupsOf(EmergencyCleanup cleanup);
// Whether `test` holds for the context of some registered `cleanup`. Not for
// signal handlers: it asks from the program's own flow.
bool AnyEmergencyCleanupOf(EmergencyCleanup cleanup, bool (*test)(const void* context, const void* arg),
                           const void* arg);

// Registered for the lifetime of the object.
class EmergencyCleanupScope {
 public:
  EmergencyCleanupScope(EmergencyCleanup cleanup, void* context)
      : cleanup_(cleanup), context_(context), registered_(RegisterEmergencyCleanup(cleanup, context)) {}
  ~EmergencyCleanupScope() {
    if (registered_) UnregisterEmergencyCleanup(cleanup_, context_);
  }
  EmergencyCleanupScope(const EmergencyCleanupScope&) = delete;
  EmergencyCleanupScope& operator=(const EmergencyCleanupScope&) = delete;
  bool registered() const { return registered_; }

 private:
  EmergencyCleanup cleanup_;
  void* context_;
  bool registered_;
};

}  // namespace korvanta
