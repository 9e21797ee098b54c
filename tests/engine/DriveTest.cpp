/*
 * Checks Drive's numeric behaviour on small blocks whose expected samples can be worked out by
 * hand. A test builds a seeded instance with makeDrive, sets parameters through Settings, fills a
 * Stereo block and runs it through porttest::process, which leaves the output in that same block.
 * One instance carries its filter and noise state from block to block, and the fixed default seed
 * lets two instances be compared sample for sample.
 */
#include "support/PortTestSupport.h"

#include "engine/Drive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using quorvane::fxports::fx_Drive::Drive;
using porttest::Stereo;

std::unique_ptr<Drive> makeDrive (std::uint64_t seed = 1)
{
    return porttest::makeSeeded ([] { return quorvane::fxports::fx_Drive::createEffectInstance (nullptr); }, seed);
}

struct Settings
{
    float drive = 0.0f, highpass = 0.0f, outLevel = 1.0f, dryWet = 1.0f;
};

// Parameter indices follow the field order of Settings, so moving a field also changes what the
// brace-initialised rows of the extreme-value test set. A call without arguments picks the other
// overload, because s has no default.
std::unique_ptr<Drive> makeDrive (const Settings& s, std::uint64_t seed = 1)
{
    auto drive = makeDrive (seed);
    drive->setParameter (0, s.drive);
    drive->setParameter (1, s.highpass);
    drive->setParameter (2, s.outLevel);
    drive->setParameter (3, s.dryWet);
    return drive;
}

TEST (Drive, SmallSignalGainFollowsTheFoldPasses)
{
    struct Case
    {
        const char* name;
        float drive;
        double gain;
    };
    const Case cases[] = {
        { "no drive", 0.0f, 1.0 },
        { "just below the first pass", 0.387f, 1.0 + 4.0 * 0.387f * 0.387f },
        { "just past the first pass", 0.3875f, 1.6 * (1.0 + 0.600625 - 0.6) },
        { "half: one pass", 0.5f, 1.6 * 1.4 },
        { "full: six passes", 1.0f, 23.4881024 },
    };
    for (const auto& c : cases)
    {
        Settings settings;
        settings.drive = c.drive;
        auto drive = makeDrive (settings);
        // So small an input stays far below the clamp and on the straight part of the curve, so
        // output over input is the gain.
        Stereo<double> block (8, 1e-6);
        porttest::process (*drive, block);
        for (double y : block.left)
            EXPECT_NEAR (y / 1e-6, c.gain, 1e-6 * c.gain) << c.name;
    }
}

TEST (Drive, WithoutDriveOrHighPassTheInputIsOnlyClamped)
{
    auto drive = makeDrive();
    Stereo<double> block ({ 0.5, -0.25, 1.5, -3.0 }, { 0.75, 1.0, -1.0, 40.0 });
    porttest::process (*drive, block);
    EXPECT_EQ (block.left, (std::vector<double> { 0.5, -0.25, 1.0, -1.0 }));
    EXPECT_EQ (block.right, (std::vector<double> { 0.75, 1.0, -1.0, 1.0 }));
}

TEST (Drive, OutputLevelAndMixApplyOnlyBelowOne)
{
    // Input 2 clamps to 1 on the wet side, while the dry side keeps 2.
    struct Case
    {
        const char* name;
        float outLevel, dryWet;
        double expected;
    };
    // Half level, half wet traces as 1 * 0.5 * 0.5 = 0.25 from the wet side plus 2 * 0.5 = 1 from
    // the dry side, which the level does not touch.
    const Case cases[] = {
        { "both at one", 1.0f, 1.0f, 1.0 },       { "half level", 0.5f, 1.0f, 0.5 },
        { "fully dry", 1.0f, 0.0f, 2.0 },         { "quarter wet", 1.0f, 0.25f, 0.25 + 2.0 * 0.75 },
        { "half level, half wet", 0.5f, 0.5f, 0.25 + 1.0 }, { "level above one", 2.0f, 1.0f, 1.0 },
        { "mix above one", 1.0f, 1.5f, 1.0 },
    };
    for (const auto& c : cases)
    {
        Settings settings;
        settings.outLevel = c.outLevel;
        settings.dryWet = c.dryWet;
        auto drive = makeDrive (settings);
        Stereo<double> block (3, 2.0);
        porttest::process (*drive, block);
        for (double y : block.left)
            EXPECT_DOUBLE_EQ (y, c.expected) << c.name;
    }
}

TEST (Drive, HighPassMemoriesAlternatePerFrameAcrossBlocks)
{
    Settings settings;
    settings.highpass = static_cast<float> (std::cbrt (0.5)); // coefficient 0.5 at 44.1 kHz
    // Two memories take turns by frame. Each moves halfway to the input of 0.5 and is subtracted
    // from it: frames 0 and 1 leave 0.5 - 0.25, frames 2 and 3 leave 0.5 - 0.375.
    const std::vector<double> expected { 0.25, 0.25, 0.125, 0.125, 0.0625 };

    // The turn has to survive the end of a block. If it restarted, blocks of 1 would stay on one
    // memory and already give 0.125 at frame 1.
    for (const int blockLength : { 1, 2, 5 })
    {
        auto drive = makeDrive (settings);
        std::vector<double> out;
        while (out.size() < expected.size())
        {
            Stereo<double> block (static_cast<std::size_t> (blockLength), 0.5);
            porttest::process (*drive, block);
            out.insert (out.end(), block.left.begin(), block.left.end());
        }
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR (out[i], expected[i], 1e-6) << "blocks of " << blockLength << ", frame " << i;
    }
}

TEST (Drive, EmptyBlocksChangeNothing)
{
    Settings settings;
    settings.highpass = 0.4f;
    settings.drive = 0.7f;
    auto probed = makeDrive (settings);
    auto untouched = makeDrive (settings);

    for (const int frames : { 0, -1, -512 })
    {
        Stereo<float> block (4, 0.125f);
        probed->processReplacing (block.channels(), block.channels(), frames);
        Stereo<double> doubles (4, 0.125);
        probed->processDoubleReplacing (doubles.channels(), doubles.channels(), frames);
        EXPECT_EQ (block.left, std::vector<float> (4, 0.125f)) << frames;
        EXPECT_EQ (doubles.right, std::vector<double> (4, 0.125)) << frames;
    }

    // Odd length and silence: the toggle, the memories and the noise states must all match.
    Stereo<float> a (7, 0.0f), b (7, 0.0f);
    a.left[3] = b.left[3] = 0.5f;
    porttest::process (*probed, a);
    porttest::process (*untouched, b);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

TEST (Drive, SilenceInGivesTheTinyNoiseFloorOut)
{
    auto drive = makeDrive();
    Stereo<double> block (64, 0.0);
    porttest::process (*drive, block);
    for (const auto* channel : { &block.left, &block.right })
        for (double y : *channel)
        {
            EXPECT_GT (y, 16386.0 * 1.18e-17);
            // 4294967295 is the largest 32-bit unsigned value, which puts the ceiling at about
            // 5.07e-8.
            EXPECT_LE (y, 4294967295.0 * 1.18e-17);
        }
    EXPECT_NE (block.left, block.right);
}

TEST (Drive, SinglePrecisionDitherStaysWithinOneStepOfTheSignal)
{
    auto drive = makeDrive();
    const float level = 0.3f;
    Stereo<float> block (512, level);
    porttest::process (*drive, block);
    // Floats near 0.3 lie 2^-25 apart, about 3e-8. The count of moved samples keeps a missing
    // dither from passing.
    const float step = std::nextafter (level, 1.0f) - level;
    int moved = 0;
    for (float y : block.left)
    {
        EXPECT_LE (std::fabs (y - level), step);
        moved += y != level ? 1 : 0;
    }
    EXPECT_GT (moved, 0);
}

TEST (Drive, ExtremeParametersAndInputsStillFinishTheBlock)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        Settings settings;
        float rate;
        float input;
    };
    // No sample values are checked; returning from both precisions is the test. Taking 0.6 from an
    // infinite amount, or from one as large as 1e30 squared, never brings it down, so an unlimited
    // pass loop would not end.
    const Case cases[] = {
        { "infinite drive", { inf, 0.0f, 1.0f, 1.0f }, 44100.0f, 0.5f },
        { "huge drive", { 1e30f, 0.0f, 1.0f, 1.0f }, 44100.0f, 0.5f },
        { "NaN drive", { nan, 0.0f, 1.0f, 1.0f }, 44100.0f, 0.5f },
        { "NaN high-pass", { 0.5f, nan, 1.0f, 1.0f }, 44100.0f, 0.5f },
        { "zero rate", { 0.5f, 0.5f, 1.0f, 1.0f }, 0.0f, 0.5f },
        { "NaN rate", { 0.5f, 0.5f, 1.0f, 1.0f }, nan, 0.5f },
        { "NaN input", { 1.0f, 0.5f, 0.5f, 0.5f }, 44100.0f, nan },
        { "infinite input", { 1.0f, 0.5f, 0.5f, 0.5f }, 44100.0f, -inf },
    };
    for (const auto& c : cases)
    {
        auto drive = makeDrive (c.settings);
        drive->sampleRate = c.rate;
        Stereo<float> singles (256, c.input);
        Stereo<double> doubles (256, c.input);
        porttest::process (*drive, singles);
        porttest::process (*drive, doubles);
        SUCCEED() << c.name;
    }
}

} // namespace
