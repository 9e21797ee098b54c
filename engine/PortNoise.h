#pragma once

#include <cstdint>

namespace quorvane::fxports::detail
{

inline constexpr double kTinyInput = 1.18e-23;
inline constexpr double kTinyNoiseScale = 1.18e-17;

// A noise state drawn from the current random source, never below 16386.
std::uint32_t drawNoiseSeed() noexcept;

inline std::uint32_t advanceNoise (std::uint32_t state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Advances the noise state and returns y with a dither term at the scale of its float exponent.
float ditherToFloat (double y, std::uint32_t& noise) noexcept;

} // namespace quorvane::fxports::detail
