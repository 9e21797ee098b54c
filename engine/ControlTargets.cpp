/*
 * One stateless pass turns a settings snapshot into the values the engine's ramps head for.
 */
#include "engine/ControlTargets.h"

#include <algorithm>
#include <cmath>

namespace clx
{

namespace
{

// At -100 dB and below the result is exactly zero, not merely a very small gain.
float levelFromDb (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, 0.05f * db) : 0.0f;
}

} // namespace

ControlTargets controlTargetsFor (const Settings& settings) noexcept
{
    ControlTargets t;

    const auto band = bandFor (settings.horn);
    t.hpHz = (float) band.hp;
    t.lpHz = (float) band.lp;
    t.peakHz = (float) band.peak;

    t.honkDb = std::clamp (settings.honk, 0.0f, 8.0f);
    t.inGain = levelFromDb (settings.input);
    t.outGain = levelFromDb (settings.output);
    t.mixLevel = std::clamp (settings.mix * 0.01f, 0.0f, 1.0f);

    const double drive = settings.drive;
    // Drive is split almost evenly between the port's own folding and a plain gain. At 100 that is
    // about 22.2 + 22 = 44.2 dB, with a makeup of about -26.8 dB; at 0 the makeup is still -6 dB.
    const double portDb = 0.2222222222222222 * drive;
    const double preDb = 0.22 * drive;
    const double totalDb = portDb + preDb;
    const double makeupDb = (-0.35 * totalDb - 6.0) + (1.0 - std::exp (totalDb / -6.0)) * -5.33;
    // The port takes a control position, not decibels, so its gain curve is inverted here.
    t.driveControl = (float) portDriveControlFor (portDb);
    t.driveGain = (float) std::pow (10.0, preDb / 20.0);
    t.makeup = (float) std::pow (10.0, makeupDb / 20.0);

    const auto slap = slapFor (settings.feedback);
    t.slapWet = (float) slap.wet;
    t.slapRegen = (float) slap.regen;

    t.bypassLevel = settings.bypass ? 1.0f : 0.0f;
    return t;
}

} // namespace clx
