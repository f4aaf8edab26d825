#pragma once
// A correction for the receiver's reference: the tuning commands carry the
// dial frequency corrected by it, while everything shown keeps the dial's.
namespace korvanta {

struct FrequencyCorrection {
  double hz = 0;   // added as it stands
  double ppm = 0;  // parts per million of the dial frequency, added too

  bool IsZero() const { return hz == 0 && ppm == 0; }
  // The Hz to add to `dial_hz` for the receiver to tune there.
  double HzAt(double dial_hz) const { return hz + dial_hz * ppm / 1e6; }
  friend bool operator==(const FrequencyCorrection&, const FrequencyCorrection&) = default;
};

}  // namespace korvanta
