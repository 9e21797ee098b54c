/*
 * Checks when a new target counts as the one a smoother already has, and what that means for a
 * running ramp. sameTarget is tested as a symmetric comparison over a table of pairs. rampTo is
 * then tested on a linear smoother caught in mid-ramp: a nearly equal target must leave the ramp
 * alone, while a different one must restart it at full length.
 */
#include "engine/SmoothedTarget.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kEps = std::numeric_limits<float>::epsilon();
constexpr float kMinNormal = std::numeric_limits<float>::min();

struct Case
{
    const char* name;
    float a, b;
    bool same;
};

// The rows fit a tolerance of epsilon times the larger magnitude, with the smallest normal float
// as a floor near zero. At 1000 the tolerance is about 0.000119: one step is 0.000061 and matches,
// two steps are 0.000122 and do not.
const Case cases[] = {
    { "equal", 0.35f, 0.35f, true },
    { "one_ulp_above_one", 1.0f, std::nextafter (1.0f, 2.0f), true },
    { "one_ulp_above_1000", 1000.0f, std::nextafter (1000.0f, 2000.0f), true },
    { "two_ulps_above_1000", 1000.0f, std::nextafter (std::nextafter (1000.0f, 2000.0f), 2000.0f), false },
    { "two_ulps_above_one", 1.0f, 1.0f + 2.0f * kEps, false },
    { "one_ulp_below_one_half", 0.5f, std::nextafter (0.5f, 0.0f), true },
    { "clearly_apart", 0.5f, 0.6f, false },
    { "zero_and_smallest_normal", 0.0f, kMinNormal, true },
    { "zero_and_denormal", 0.0f, std::numeric_limits<float>::denorm_min(), true },
    { "zero_and_twice_smallest_normal", 0.0f, 2.0f * kMinNormal, false },
    { "opposite_signs", -1.0f, 1.0f, false },
    { "infinity_itself", kInf, kInf, true },
    { "infinity_and_largest", kInf, std::numeric_limits<float>::max(), false },
    { "opposite_infinities", kInf, -kInf, false },
    { "nan_never_matches", kNaN, kNaN, false },
    { "nan_and_number", kNaN, 1.0f, false },
};

class SameTargetTest : public ::testing::TestWithParam<Case>
{
};

TEST_P (SameTargetTest, ComparesLikeTheNewerSmoother)
{
    const auto& c = GetParam();
    EXPECT_EQ (clx::sameTarget (c.a, c.b), c.same);
    EXPECT_EQ (clx::sameTarget (c.b, c.a), c.same);
}

// GoogleTest accepts letters, digits and underscores in these names, which limits how the rows can
// be named.
INSTANTIATE_TEST_SUITE_P (Targets, SameTargetTest, ::testing::ValuesIn (cases),
                          [] (const auto& info) { return std::string (info.param.name); });

// A ramp in progress, a quarter of the way from 0 to 1.
class RampTo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The reset comes first because it sets the ramp length and ends any ramp under way; after
        // the skip 75 of the 100 steps remain.
        value.reset (100);
        value.setCurrentAndTargetValue (0.0f);
        value.setTargetValue (1.0f);
        value.skip (25);
    }

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> value;
};

TEST_F (RampTo, NearlyEqualTargetKeepsTheRampRunning)
{
    auto untouched = value;
    clx::rampTo (value, std::nextafter (1.0f, 2.0f));

    EXPECT_EQ (value.getTargetValue(), 1.0f);

    // Runs past the 75 remaining steps, so the landing on the target is compared too.
    for (int i = 0; i < 80; ++i)
        ASSERT_EQ (value.getNextValue(), untouched.getNextValue()) << "sample " << i;
}

TEST_F (RampTo, DifferentTargetRestartsTheRamp)
{
    clx::rampTo (value, 0.5f);

    EXPECT_EQ (value.getTargetValue(), 0.5f);
    EXPECT_TRUE (value.isSmoothing());
    // The restart counts a full 100 steps; had the old 75 been kept, the ramp would be over by
    // now.
    value.skip (99);
    EXPECT_TRUE (value.isSmoothing());
    value.skip (1);
    EXPECT_EQ (value.getCurrentValue(), 0.5f);
}

TEST_F (RampTo, NaNTargetIsTakenAndLeftAgain)
{
    clx::rampTo (value, kNaN);
    EXPECT_TRUE (std::isnan (value.getTargetValue()));

    // NaN equals nothing, so moving away from it is also a change; treating it as the same target
    // would leave the smoother stuck on NaN.
    clx::rampTo (value, 0.25f);
    value.skip (100);
    EXPECT_EQ (value.getCurrentValue(), 0.25f);
}

} // namespace
