#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace clx
{

// Whether a new smoother target counts as the current one: within the smallest normal float,
// or within one epsilon relative to the larger magnitude; non-finite values only match exactly.
inline bool sameTarget (float a, float b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
        || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

// JUCE 7.0.5 restarts a ramp for any target that is not bit-equal; a target that only differs
// by rounding must leave the running ramp alone.
template <typename Smoothed>
void rampTo (Smoothed& value, float target) noexcept
{
    if (! sameTarget (target, value.getTargetValue()))
        value.setTargetValue (target);
}

} // namespace clx
