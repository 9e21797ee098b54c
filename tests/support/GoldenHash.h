#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace golden
{

// FNV-1a over the raw bits, so the sign of a zero or of an infinity shows too. Every NaN counts as
// one: which NaN's sign and payload survive an operation is the compiler's choice, not the code's.
class Hash
{
public:
    template <typename Sample>
    void add (const std::vector<Sample>& samples) noexcept
    {
        for (Sample sample : samples)
        {
            unsigned char bytes[sizeof (Sample)];
            const Sample canonical = std::isnan (sample) ? std::numeric_limits<Sample>::quiet_NaN() : sample;
            std::memcpy (bytes, &canonical, sizeof bytes);
            for (unsigned char b : bytes)
                value = (value ^ b) * 0x100000001b3ull;
        }
    }

    std::uint64_t value = 0xcbf29ce484222325ull;
};

enum class Signal
{
    voice,
    impulses,
    silence,
    hostile
};

inline const char* nameOf (Signal s)
{
    switch (s)
    {
        case Signal::voice: return "voice";
        case Signal::impulses: return "impulses";
        case Signal::silence: return "silence";
        case Signal::hostile: return "hostile";
    }
    return "?";
}

// A gliding voice-like tone with noise from a fixed seed; each channel gets its own seed.
inline std::vector<double> chirp (int length, double rate, std::uint32_t seed)
{
    std::vector<double> out ((std::size_t) length);
    std::uint32_t state = seed;
    double phase = 0.0;

    for (int i = 0; i < length; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const double noise = (double) (state >> 8) / 16777216.0 - 0.5;
        const double hz = 120.0 + 2800.0 * i / length;
        phase += 2.0 * M_PI * hz / rate;
        out[(std::size_t) i] = 0.45 * std::sin (phase) + 0.2 * std::sin (3.0 * phase) + 0.15 * noise;
    }

    return out;
}

inline std::vector<double> impulses (int length, double rate, int channel)
{
    std::vector<double> out ((std::size_t) length, 0.0);
    const int period = (int) (rate * 0.023) + channel * 7;

    for (int i = channel * 3; i < length; i += period)
        out[(std::size_t) i] = (i / period) % 2 == 0 ? 0.9 : -0.6;

    return out;
}

// Voice with infinities and NaNs scattered late in the signal, so the clean part still counts.
inline std::vector<double> hostile (int length, double rate, int channel)
{
    auto out = chirp (length, rate, 77u + (std::uint32_t) channel);
    const double bad[] = { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 1e30, -1e-30, 0.0, -0.0 };
    int k = 0;

    for (int i = length / 2 + channel * 11; i < length; i += length / 9, ++k)
        out[(std::size_t) i] = bad[k % 7];

    return out;
}

inline std::vector<double> make (Signal s, int length, double rate, int channel)
{
    switch (s)
    {
        case Signal::voice: return chirp (length, rate, 1u + (std::uint32_t) channel);
        case Signal::impulses: return impulses (length, rate, channel);
        case Signal::silence: return std::vector<double> ((std::size_t) length, 0.0);
        case Signal::hostile: return hostile (length, rate, channel);
    }
    return {};
}

template <typename Sample>
std::vector<Sample> narrowed (const std::vector<double>& samples)
{
    return std::vector<Sample> (samples.begin(), samples.end());
}

} // namespace golden
