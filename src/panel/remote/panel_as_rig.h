#pragma once
// The receiver as other programs on the network control port see it: reads
// come from the panel's state, with a set that still waits counted as done;
// every set is taken at once and held until the panel can carry it out
// (carry_out.h), the last of each setting winning. As the poller's work it
// carries them out from any wait once they fall due.
#include "net/rig_control.h"
#include "seams/due_work.h"

namespace korvanta {

struct Program;
struct SettingsMark;

class PanelAsRig : public net::RigControl, public DueWork {
 public:
  explicit PanelAsRig(Program& program);

  int SetFrequencyHz(std::int64_t hz) override;
  int SetMode(net::Mode mode, int passband_hz) override;
  net::Vfo ActiveVfo() const override;
  net::VfoReading ReadVfo(net::Vfo vfo) const override;
  int SetVfo(net::Vfo vfo) override;
  double AfLevel() const override;
  int SetAfLevel(double level) override;
  bool SpeakerMuted() const override;
  int SetSpeakerMute(bool on) override;
  net::Agc AgcSpeed() const override;
  int SetAgcSpeed(net::Agc agc) override;
  int CwPitchHz() const override;
  int SetCwPitchHz(int hz) override;
  std::optional<int> RawStrength() const override;
  std::optional<double> StrengthDb() const override;
  const net::ReceiverFacts& Facts() const override { return facts_; }
  std::string InfoText() const override;
  std::uint64_t SetsTaken() const override;
  bool StrengthFreshFor(std::uint64_t mark) const override;

  std::int64_t MsUntilDue() override;
  void RunDue() override;

 private:
  // The last reading while it belongs to the receiver's set-up now.
  std::optional<float> CurrentStrength() const;
  // How the panel stands now, for the set being taken.
  SettingsMark Mark() const;
  // A held set is answered at once, and carried out at once when the panel
  // and the line are free.
  int AnswerHeldSet();

  Program& program_;
  net::ReceiverFacts facts_;  // from the panel's filter table and step cycle
};

}  // namespace korvanta
