/*
 * Stateless functions map percentage knobs to filter frequencies and slap levels, and convert
 * between the drive control and its gain. portDriveGain repeats the fold counting of Drive::run,
 * so the two must change together.
 */
#include "engine/KnobMappers.h"

#include <algorithm>
#include <cmath>

namespace clx
{

namespace
{

// This is portDriveGain at 1.0: six folds and a remainder of 0.4 give 1.6^6 * 1.4.
constexpr double kGainAtFullDrive = 23.488102400000002;

double unitFromPercent (double percent) noexcept
{
    double x = percent / 100.0;
    if (x < 0.0)
        x = 0.0;
    if (x > 1.0)
        x = 1.0;
    return x;
}

} // namespace

Band bandFor (double horn) noexcept
{
    const double x = unitFromPercent (horn);

    // Both halves meet at 500, 4000 and 2000 Hz for a horn of 50, so the sweep has no jump.
    if (x <= 0.5)
    {
        const double t = 2.0 * x;
        return { 400.0 * std::pow (1.25, t), 5000.0 * std::pow (0.8, t), 2500.0 * std::pow (0.8, t) };
    }

    const double t = 2.0 * (x - 0.5);
    return { 500.0 * std::pow (1.2, t), 4000.0 * std::pow (0.75, t), 2000.0 * std::pow (0.75, t) };
}

Slap slapFor (double feedback) noexcept
{
    const double x = unitFromPercent (feedback);
    const double wet = std::min (3.5 * x, 1.0);
    // Regeneration climbs to 0.95 at half travel, then creeps to 0.98, staying below 1.
    const double regen = x <= 0.5 ? 1.9 * x : std::min ((x - 0.5) * 0.06 + 0.95, 0.98);
    return { wet, regen };
}

double portDriveGain (double control) noexcept
{
    // Outside 0..1 the fold-back loop would never end for infinite or huge controls.
    const double c = std::clamp (control, 0.0, 1.0);
    // For quiet signals the cubic term vanishes and only the gains remain: a control of 0.5 gives
    // 1.6 * 1.4 = 2.24.
    double a = (2.0 * c) * (2.0 * c);
    double m = 1.0;

    while (a > 0.6)
    {
        a = a - 0.6;
        m = m * 1.6;
    }

    return (a + 1.0) * m;
}

double portDriveControlFor (double gainDb) noexcept
{
    const double target = std::pow (10.0, gainDb / 20.0);

    if (target >= kGainAtFullDrive)
        return 1.0;

    double lo = 0.0;
    double hi = 1.0;

    // Bisection works because the gain never falls as the control rises; 40 halvings narrow the
    // range to 2^-40.
    for (int step = 0; step < 40; ++step)
    {
        const double mid = (lo + hi) * 0.5;
        if (portDriveGain (mid) < target)
            lo = mid;
        else
            hi = mid;
    }

    return (lo + hi) * 0.5;
}

} // namespace clx
