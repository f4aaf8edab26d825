#pragma once
// The audio's level for the af trigger and the progress line's meter.
#include <cstdint>
#include <span>
#include <string>

namespace korvanta::rec {

// RMS of the samples in dB relative to full scale; -120 for silence.
double RmsDbfs(std::span<const std::int16_t> samples);

// A bar of `width` cells from -60 to 0 dBFS: "#####-----".
std::string LevelMeter(double dbfs, std::size_t width);

}  // namespace korvanta::rec
