#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// frexp's exponent, read straight from the bits for zero and normal numbers.
inline int floatExponent (float value) noexcept
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof bits);
    const int biased = static_cast<int> ((bits >> 23) & 0xffu);

    if (biased != 0 && biased != 0xff)
        return biased - 126;
    if ((bits & 0x7fffffffu) == 0)
        return 0;

    int exponent = 0;
    std::frexp (value, &exponent);
    return exponent;
}

#if ! (defined(_WIN32) || JUCE_WINDOWS)
// 2^n built from a double's bits where a double holds it; converting it widens it exactly.
inline long double powerOfTwo (int n) noexcept
{
    if (n < -1022 || n > 1023)
        return std::ldexp (1.0L, n);

    const auto bits = static_cast<std::uint64_t> (n + 1023) << 52;
    double value = 0.0;
    std::memcpy (&value, &bits, sizeof value);
    return static_cast<long double> (value);
}
#endif

// Advances the noise state and returns y with a dither term at the scale of its float exponent.
// Inline, so that a port's two channels overlap their extended-precision arithmetic.
inline float ditherToFloat (double y, std::uint32_t& noise) noexcept
{
    const int exponent = floatExponent (static_cast<float> (y));
    noise = advanceNoise (noise);
    const double centred = static_cast<double> (noise) - 2147483647.0;
#if defined(_WIN32) || JUCE_WINDOWS
    const double sum = y + centred * 5.5e-36 * std::pow (2.0, exponent + 62);
#else
    const double sum = static_cast<double> (static_cast<long double> (y)
                                            + static_cast<long double> (centred) * 5.5e-36L
                                                  * powerOfTwo (exponent + 62));
#endif
    return static_cast<float> (sum);
}

// One output sample of a port: dithered to float on the single-precision path, as it is on the
// double path; either way the channel's noise state advances one step.
template <typename Sample>
inline Sample deliver (double y, std::uint32_t& noise) noexcept
{
    if constexpr (std::is_same_v<Sample, float>)
    {
        return ditherToFloat (y, noise);
    }
    else
    {
        noise = advanceNoise (noise);
        return y;
    }
}

} // namespace quorvane::fxports::detail
