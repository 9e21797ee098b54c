#include "editor/window/ValueTexts.h"

#include <cmath>

namespace clx
{
juce::String db (double v)
{
    const double r = std::round (10.0 * v) / 10.0;
    return (r > 0.0 ? "+" : "") + juce::String (r, 1) + " DB";
}

juce::String hz (double f)
{
    if (! (f >= 1000.0))
        return juce::String (juce::roundToInt (f)) + " HZ";

    // Two decimals only where one would hide a step off the hundred, as in 2.25 KHZ.
    const double nearestHundred = std::round (f / 100.0) * 100.0;
    const bool fine = f >= 2000.0 && f < 10000.0 && std::abs (f - nearestHundred) > 1.0;
    return juce::String (f / 1000.0, fine ? 2 : 1) + " KHZ";
}
} // namespace clx
