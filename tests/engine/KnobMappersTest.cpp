/*
 * Checks the functions that turn knob positions into engine values: filter corners, slap level and
 * regeneration, drive gain and its inverse. Tables cover the ends of a range, points within it and
 * values beyond it, while separate tests probe the places where piecewise formulas join. The last
 * test feeds portDriveControlFor's result back into portDriveGain, so it depends on both.
 */
#include "engine/KnobMappers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kGainAtFullDrive = 23.488102400000002;

struct BandCase
{
    const char* name;
    double horn;
    double hp, lp, peak;
    double tolerance;
};

// Each half of the range interpolates geometrically. Horn 25 lies midway between 400 and 500, so
// hp is 400 * sqrt (1.25) = 447.21. The peak is half of lp in each row.
TEST (BandFor, MapsHornToCornersAndPeak)
{
    const BandCase cases[] = {
        { "below range clamps to 0", -10.0, 400.0, 5000.0, 2500.0, 0.0 },
        { "widest", 0.0, 400.0, 5000.0, 2500.0, 0.0 },
        { "quarter", 25.0, 447.21, 4472.14, 2236.07, 0.005 },
        { "halves meet", 50.0, 500.0, 4000.0, 2000.0, 0.0 },
        { "three quarters", 75.0, 547.72, 3464.10, 1732.05, 0.005 },
        { "narrowest", 100.0, 600.0, 3000.0, 1500.0, 0.0 },
        { "above range clamps to 100", 150.0, 600.0, 3000.0, 1500.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto band = clx::bandFor (c.horn);
        EXPECT_NEAR (band.hp, c.hp, c.tolerance);
        EXPECT_NEAR (band.lp, c.lp, c.tolerance);
        EXPECT_NEAR (band.peak, c.peak, c.tolerance);
    }
}

TEST (BandFor, NarrowsContinuouslyAcrossTheMiddle)
{
    const auto below = clx::bandFor (50.0 - 1e-9);
    const auto above = clx::bandFor (50.0 + 1e-9);
    EXPECT_LT (below.hp, above.hp);
    EXPECT_GT (below.lp, above.lp);
    EXPECT_NEAR (below.hp, above.hp, 1e-6);
    EXPECT_NEAR (below.lp, above.lp, 1e-6);
    EXPECT_NEAR (below.peak, above.peak, 1e-6);
}

struct SlapCase
{
    const char* name;
    double feedback;
    double wet, regen;
};

// Level rises by 0.035 per unit and stops at 1. Regeneration rises by 0.019 per unit up to 0.95 at
// 50, then by 0.0006, so 75 gives 0.95 + 25 * 0.0006 = 0.965 and full feedback stays below 1.
TEST (SlapFor, MapsFeedbackToLevelAndRegeneration)
{
    const SlapCase cases[] = {
        { "below range clamps to 0", -5.0, 0.0, 0.0 },
        { "off", 0.0, 0.0, 0.0 },
        { "default", 10.0, 0.35, 0.19 },
        { "quarter", 25.0, 0.875, 0.475 },
        { "full level before half", 28.6, 1.0, 0.5434 },
        { "half", 50.0, 1.0, 0.95 },
        { "three quarters", 75.0, 1.0, 0.965 },
        { "full", 100.0, 1.0, 0.98 },
        { "above range clamps to 100", 250.0, 1.0, 0.98 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto slap = clx::slapFor (c.feedback);
        EXPECT_NEAR (slap.wet, c.wet, 1e-12);
        EXPECT_NEAR (slap.regen, c.regen, 1e-12);
    }
}

struct DriveGainCase
{
    const char* name;
    double control;
    double gain;
};

TEST (PortDriveGain, FollowsTheFoldBackStages)
{
    const DriveGainCase cases[] = {
        { "no drive", 0.0, 1.0 },
        { "half", 0.5, 2.24 },
        { "three quarters", 0.75, 5.9392 },
        { "full, six stages", 1.0, kGainAtFullDrive },
        { "negative limits to no drive", -0.5, 1.0 },
        { "above one limits to full", 2.0, kGainAtFullDrive },
        { "huge control does not hang", 1e300, kGainAtFullDrive },
        { "infinite control does not hang", kInf, kGainAtFullDrive },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_DOUBLE_EQ (clx::portDriveGain (c.control), c.gain);
    }

    // The table above tolerates a few units in the last place; this value has to match exactly.
    EXPECT_EQ (clx::portDriveGain (1.0), kGainAtFullDrive);
}

TEST (PortDriveGain, IsContinuousWhereAStageIsAdded)
{
    for (int stage = 1; stage <= 6; ++stage)
    {
        SCOPED_TRACE (stage);
        // A stage is added where 4 * control^2 passes 0.6 * stage. Just below, the leftover 0.6
        // gives the factor 1.6; just above, the new stage gives it and the leftover is 0. Both
        // sides therefore equal 1.6^stage.
        const double boundary = std::sqrt (0.6 * stage) / 2.0;
        const double below = clx::portDriveGain (boundary - 1e-12);
        const double above = clx::portDriveGain (boundary + 1e-12);
        EXPECT_NEAR (below, std::pow (1.6, stage), 1e-9);
        EXPECT_NEAR (above, below, 1e-9);
    }
}

struct DriveControlCase
{
    const char* name;
    double gainDb;
    double control;
    double tolerance;
};

TEST (PortDriveControlFor, BisectsToTheControlOfAGain)
{
    // 2^-41 is the middle of the interval from 0 to 2^-40, which is what 40 halvings of 0 to 1
    // towards 0 leave.
    const double smallest = std::ldexp (1.0, -41);
    const DriveControlCase cases[] = {
        { "unity gives the first midpoint, not 0", 0.0, smallest, 0.0 },
        { "cut gives the same", -20.0, smallest, 0.0 },
        { "silence gives the same", -kInf, smallest, 0.0 },
        { "10 dB", 10.0, 0.5990127, 5e-8 },
        { "full drive of the engine", 200.0 / 9.0, 0.8988490, 5e-8 },
        { "gain of full control", 27.417, 1.0, 0.0 },
        { "beyond full control", 60.0, 1.0, 0.0 },
        { "infinite gain", kInf, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NEAR (clx::portDriveControlFor (c.gainDb), c.control, c.tolerance);
    }
}

TEST (PortDriveControlFor, InvertsPortDriveGain)
{
    // The list stays below 27.417 dB, because gains from there on map to 1 and could not be turned
    // back.
    for (const double db : { 0.5, 3.0, 7.0, 12.0, 18.0, 24.0, 27.0 })
    {
        SCOPED_TRACE (db);
        const double control = clx::portDriveControlFor (db);
        EXPECT_NEAR (clx::portDriveGain (control) / std::pow (10.0, db / 20.0), 1.0, 1e-9);
    }
}

} // namespace
