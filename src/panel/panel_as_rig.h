#pragma once
// The receiver as other programs on the network control port see it: reads
// come from the panel's state, sets act as the key or prompt that does the
// same (the same rules, the same commands on the wire, the changed line
// rewritten and painted at once).
#include "net/rig_control.h"

namespace korvanta {

struct Program;

class PanelAsRig : public net::RigControl {
 public:
  explicit PanelAsRig(Program& program) : program_(program) {}

  std::int64_t FrequencyHz() const override;
  int SetFrequencyHz(std::int64_t hz) override;
  net::Mode CurrentMode() const override;
  int PassbandHz() const override;
  int SetMode(net::Mode mode, int passband_hz) override;
  net::Vfo ActiveVfo() const override;
  int SetVfo(net::Vfo vfo) override;
  double AfLevel() const override;
  int SetAfLevel(double level) override;
  net::Agc AgcSpeed() const override;
  int SetAgcSpeed(net::Agc agc) override;
  int CwPitchHz() const override;
  int SetCwPitchHz(int hz) override;
  std::optional<int> RawStrength() const override;
  std::string InfoText() const override;
  bool SetsAllowed() const override;

 private:
  // Runs a set's change; a run-time failure on the way answers "rejected"
  // (the receiver itself is dealt with by the panel's next poll).
  template <typename Change>
  int Apply(Change change);

  Program& program_;
};

}  // namespace korvanta
