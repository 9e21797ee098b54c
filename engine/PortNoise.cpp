/*
 * Supplies the noise state for the ports' output dither and the step that adds that dither while
 * narrowing a double to float.
 */
#include "engine/PortNoise.h"

#include "engine/SeededRandom.h"

#include <cmath>

namespace quorvane::fxports::detail
{

std::uint32_t drawNoiseSeed() noexcept
{
    std::uint32_t state = 0;
    // A draw of 0 is repeated, since xorshift would stay at zero for good. Other draws wrap to the
    // top of the range: 5 becomes 4294967291.
    do
        state = 0u - static_cast<std::uint32_t> (rand());
    while (state < 16386u);
    return state;
}

float ditherToFloat (double y, std::uint32_t& noise) noexcept
{
    int exponent = 0;
    // The exponent scales the dither to the sample: for y = 1.0 it is 1, and the noise peaks near
    // 1.1e-7, just under one float step there.
    std::frexp (static_cast<float> (y), &exponent);
    noise = advanceNoise (noise);
    const double centred = static_cast<double> (noise) - 2147483647.0;
#if defined(_WIN32) || JUCE_WINDOWS
    const double sum = y + centred * 5.5e-36 * std::pow (2.0, exponent + 62);
#else
    const double sum = static_cast<double> (static_cast<long double> (y)
                                            + static_cast<long double> (centred) * 5.5e-36L
                                                  * std::ldexp (1.0L, exponent + 62));
#endif
    return static_cast<float> (sum);
}

} // namespace quorvane::fxports::detail
