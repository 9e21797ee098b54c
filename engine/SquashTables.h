#pragma once

#include <array>

namespace kvz
{

// Side taps of the halfband filter for the odd distances 63, 61, ..., 1 from the centre, then the centre.
extern const std::array<double, 33> kHalfbandEdge;

// Detector response to a positive and to a negative sample; entry k is for magnitude k / 142.14300537109375.
extern const std::array<float, 200> kDetPosBits;
extern const std::array<float, 200> kDetNegBits;

} // namespace kvz
