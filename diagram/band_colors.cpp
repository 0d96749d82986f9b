/*
 * Lightens an output's fixed colour towards white, one 8-bit channel at a time.
 */
#include "diagram/band_colors.h"

namespace {

constexpr double kWhiteShare = 0.75;

}  // namespace

TColor BandColor(const TCircuitModel& model, int output) {
  const TColor color = model.CvFixColors[output];
  TColor shade = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double c = static_cast<double>((color >> shift) & 0xFF);
    // Adding 0.5 before truncation rounds to nearest: channel 0 becomes 191, and 255 stays 255.
    const auto mixed = static_cast<TColor>(c + (255 - c) * kWhiteShare + 0.5);
    shade |= mixed << shift;
  }
  return shade;
}
