/*
 * Compares ditherToFloat bit for bit with a direct calculation built on the library's exponent
 * functions. Each difficult double is tried with four noise states, and the state must also
 * advance by exactly one step.
 */
#include "engine/PortNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
using quorvane::fxports::detail::advanceNoise;
using quorvane::fxports::detail::ditherToFloat;

// The dither term taken step by step with the C library's own exponent and power-of-two functions.
float reference (double y, std::uint32_t noise)
{
    // Initialised because frexp leaves the exponent unspecified for infinity and NaN.
    int exponent = 0;
    // The exponent belongs to the value after rounding to float: 0.99999999999 rounds to 1.0 and
    // gives 1, not 0.
    std::frexp (static_cast<float> (y), &exponent);
    // Ranges from -2147483647 to 2147483648. At y = 1.0 the scale is 5.5e-36 * 2^63, so the dither
    // reaches about 1.09e-7, just under one float step.
    const double centred = static_cast<double> (advanceNoise (noise)) - 2147483647.0;
#if defined(_WIN32)
    return static_cast<float> (y + centred * 5.5e-36 * std::pow (2.0, exponent + 62));
#else
    return static_cast<float> (static_cast<double> (static_cast<long double> (y) + static_cast<long double> (centred)
                                                    * 5.5e-36L * std::ldexp (1.0L, exponent + 62)));
#endif
}

bool sameBits (float a, float b)
{
    // Unlike ==, this tells 0.0 from -0.0 and accepts two NaNs with the same bits.
    return std::memcmp (&a, &b, sizeof a) == 0;
}

TEST (PortNoise, DitherMatchesTheLibraryFormulaAtEveryKindOfValue)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr float tinyFloat = std::numeric_limits<float>::denorm_min();
    constexpr float leastNormal = std::numeric_limits<float>::min();
    struct Case
    {
        const char* name;
        double y;
    };
    const Case cases[] = {
        { "zero", 0.0 },
        { "negative zero", -0.0 },
        { "one", 1.0 },
        { "just below one", std::nextafter (1.0, 0.0) },
        { "half", -0.5 },
        { "voice level", 0.3141592653589793 },
        { "rounds up to a power of two", 0.99999999999 },
        { "least normal float", leastNormal },
        { "just below the least normal float", std::nextafter ((double) leastNormal, 0.0) },
        { "subnormal float", -3.5 * tinyFloat },
        { "least subnormal float", tinyFloat },
        { "below every float", 1e-50 },
        { "largest float", std::numeric_limits<float>::max() },
        { "beyond every float", -1e39 },
        { "double's largest", std::numeric_limits<double>::max() },
        { "infinity", inf },
        { "minus infinity", -inf },
        { "not a number", std::numeric_limits<double>::quiet_NaN() },
    };

    for (const auto& c : cases)
        for (std::uint32_t seed : { 16386u, 2147483647u, 4294967295u, 123456789u })
        {
            // ditherToFloat advances this copy, so seed stays available for the reference, which
            // advances the state itself.
            std::uint32_t noise = seed;
            const float actual = ditherToFloat (c.y, noise);
            EXPECT_TRUE (sameBits (actual, reference (c.y, seed)))
                << c.name << " with noise " << seed << ": " << actual << " vs " << reference (c.y, seed);
            EXPECT_EQ (noise, advanceNoise (seed)) << c.name;
        }
}

} // namespace
