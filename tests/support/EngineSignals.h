/*
 * Makes repeatable test audio and compares results bit for bit. The same length, rate and seed
 * give the same samples within a build.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace clx::testing
{

// A voice-like test signal: two partials and a little deterministic noise, about -6 dBFS.
inline std::vector<float> voice (int length, double sampleRate, std::uint32_t seed = 1)
{
    std::vector<float> samples ((size_t) length);
    std::uint32_t state = seed;

    for (int i = 0; i < length; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^24 give 0 up to just under 1, so the noise is centred on
        // zero.
        const double noise = (double) (state >> 8) / 16777216.0 - 0.5;
        const double t = i / sampleRate;
        samples[(size_t) i] = (float) (0.3 * std::sin (2.0 * M_PI * 220.0 * t)
                                       + 0.15 * std::sin (2.0 * M_PI * 1870.0 * t) + 0.1 * noise);
    }

    return samples;
}

inline bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    // Unlike ==, this tells 0.0 from -0.0 and lets identical NaNs match.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

} // namespace clx::testing
