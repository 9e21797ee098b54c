/*
 * Renders test signals through whole Engine instances and checks the resulting audio, the
 * published peaks, and the internal targets and effect parameters that EngineInspector exposes. A
 * typical test prepares an engine, builds its Channels, lets runBlocks replace them in place with
 * the output, and compares. Many expectations come from a second engine rather than from stored
 * audio, and they are compared bit for bit, so they rest on stereoVoice giving identical samples
 * for the same length and rate. An engine jumps to the settings of its first processed block and
 * ramps to later ones, so block order and length matter to many of these results.
 */
#include "support/EngineRig.h"

#include "engine/EngineInspector.h"
#include "engine/MegaphoneEngine.h"
#include "engine/SmoothedTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

using clx::Engine;
using clx::EngineInspector;
using clx::Settings;
using namespace clx::testing;

// Sample counts in the tests below are worked out at this rate: 30 ms is 1440 samples and 20 ms is
// 960. Changing it means recalculating them.
constexpr double kRate = 48000.0;

// Serves as the second, contrasting set of controls. Run after a block with default Settings it
// moves the targets, so ramps are in progress; run as the first block it is reached with no ramp
// at all.
Settings pushed()
{
    Settings s;
    s.horn = 80;
    s.honk = 8;
    s.drive = 100;
    s.feedback = 70;
    s.mix = 60;
    s.input = 6;
    s.output = -3;
    return s;
}

float peakOf (const std::vector<float>& samples)
{
    // Starting at zero makes an empty or silent buffer give 0. A NaN sample is skipped, because
    // std::max keeps its first argument when the comparison with NaN is false.
    float largest = 0.0f;

    for (auto v : samples)
        largest = std::max (largest, std::abs (v));

    return largest;
}

// ---- sample rates

struct RateCase
{
    // Becomes the suffix of the generated test's name, so it has to be unique within the table and
    // hold just letters, digits and underscores.
    const char* name;
    double rate;
    // Whole multiples of 44100 in the rate, held between 1 and 4: 88199 still gives 1, 88200 gives
    // 2, and 384000 would give 8 but stops at 4.
    int rateFactor;
    // Both slap values follow the rate divided by rateFactor. 48000, 96000 and 192000 all reduce
    // to 48000 and so share 0.9130535 and 0.4701413, while 384000 reduces to 96000 and gets values
    // of its own.
    double slapTime;
    double slapFreq;
};

const RateCase rateCases[] = {
    { "r22050", 22050, 1, 1.0, 0.6095754 },
    { "r44100", 44100, 1, 0.9336915, 0.4836423 },
    { "r48000", 48000, 1, 0.9130535, 0.4701413 },
    { "r88199", 88199, 1, 0.7745991, 0.3835856 },
    { "r88200", 88200, 2, 0.9336915, 0.4836423 },
    { "r96000", 96000, 2, 0.9130535, 0.4701413 },
    { "r132300", 132300, 3, 0.9336915, 0.4836423 },
    { "r176400", 176400, 4, 0.9336915, 0.4836423 },
    { "r192000", 192000, 4, 0.9130535, 0.4701413 },
    { "r384000", 384000, 4, 0.7564894, 0.3728519 },
};

class EngineRateTest : public ::testing::TestWithParam<RateCase>
{
};

TEST_P (EngineRateTest, SetsRateFactorAndSlapTiming)
{
    const auto& c = GetParam();
    Engine engine;
    engine.prepare (c.rate, 256);

    Channels audio = stereoVoice (64, c.rate);
    runBlocks (engine, audio, { 64 });

    auto& slap = EngineInspector::slap (engine);
    EXPECT_EQ (EngineInspector::rateFactor (engine), c.rateFactor);
    EXPECT_NEAR (slap.getParameter (0), c.slapTime, 1e-6);
    EXPECT_NEAR (slap.getParameter (2), c.slapFreq, 1e-6);
    // TapeSlap starts with 0 at index 3, so 0.8 shows that the engine set it. Index 4 is expected
    // to stay at exactly 0.
    EXPECT_FLOAT_EQ (slap.getParameter (3), 0.8f);
    EXPECT_EQ (slap.getParameter (4), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Rates, EngineRateTest, ::testing::ValuesIn (rateCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// An unusable rate falls back to 48000 and a block size below 1 becomes 1, while small valid sizes
// are kept. NaN has its own row because it fails ordered comparisons, so a check such as rate <= 0
// does not catch it.
TEST (EnginePrepare, ReplacesUnusableRateAndBlock)
{
    struct Case
    {
        const char* name;
        double rate;
        int block;
        double expectedRate;
        int expectedBlock;
    };

    const Case cases[] = {
        { "zero_rate", 0.0, 512, 48000.0, 512 },
        { "negative_rate", -44100.0, 512, 48000.0, 512 },
        { "nan_rate", std::numeric_limits<double>::quiet_NaN(), 512, 48000.0, 512 },
        { "block_zero", 44100.0, 0, 44100.0, 1 },
        { "block_negative", 44100.0, -7, 44100.0, 1 },
        { "block_one", 44100.0, 1, 44100.0, 1 },
        { "block_two", 44100.0, 2, 44100.0, 2 },
    };

    for (const auto& c : cases)
    {
        // A new engine for each case keeps a rate or block size accepted earlier from passing as
        // the replacement.
        Engine engine;
        engine.prepare (c.rate, c.block);
        EXPECT_EQ (EngineInspector::sampleRate (engine), c.expectedRate) << c.name;
        EXPECT_EQ (EngineInspector::blockSize (engine), c.expectedBlock) << c.name;

        Channels audio = stereoVoice (100, c.expectedRate);
        // The 100 frames go in as one block, far above the prepared maximum of 1 or 2 in the last
        // rows, so the engine also has to cut the block up itself.
        runBlocks (engine, audio, { 100 });

        for (auto v : audio[0])
            ASSERT_TRUE (std::isfinite (v)) << c.name;
    }
}

// ---- default targets as the effects and filters receive them

TEST (EngineDefaults, EffectsAndHonkReceiveTheDefaultControls)
{
    Engine engine;
    engine.prepare (kRate, 512);
    Channels audio = stereoVoice (32, kRate);
    runBlocks (engine, audio, { 32 });

    auto& drive = EngineInspector::drive (engine);
    // Drive's other parameters stay fixed: index 1 (Highpass) at 0, and indices 2 and 3 (output
    // level and dry/wet) at 1.
    EXPECT_NEAR (drive.getParameter (0), 0.5990127, 1e-6);
    EXPECT_EQ (drive.getParameter (1), 0.0f);
    EXPECT_EQ (drive.getParameter (2), 1.0f);
    EXPECT_EQ (drive.getParameter (3), 1.0f);

    auto& slap = EngineInspector::slap (engine);
    // The engine converts its targets to the effect's own scale. The regeneration target 0.19 is
    // sent as its square root, 0.43589, and the wet target 0.35 is sent halved, as 0.175; both
    // targets are checked at the end of this test.
    EXPECT_NEAR (slap.getParameter (1), 0.43589, 1e-5);
    EXPECT_FLOAT_EQ (slap.getParameter (5), 0.175f);
    EXPECT_NEAR (slap.getParameter (2), 0.4701413, 1e-6);

    // A honk of 5 dB is a magnitude of 10^(5/20), about 1.778, at the 2000 Hz centre. A decade
    // lower the filter has to be back within 2% of unity.
    EXPECT_NEAR (EngineInspector::honkMagnitude (engine, 2000.0), std::pow (10.0, 5.0 / 20.0), 1e-3);
    EXPECT_NEAR (EngineInspector::honkMagnitude (engine, 200.0), 1.0, 0.02);

    const auto t = EngineInspector::targets (engine);
    // These frequencies lie halfway between the ends of the horn range that the ramp test uses:
    // 500 Hz between 400 and 600, 4000 between 5000 and 3000, and 2000 between 2500 and 1500.
    EXPECT_EQ (t.hpHz, 500.0f);
    EXPECT_EQ (t.lpHz, 4000.0f);
    EXPECT_EQ (t.peakHz, 2000.0f);
    EXPECT_EQ (t.honkDb, 5.0f);
    EXPECT_NEAR (t.driveGain, 3.1261, 1e-4);
    EXPECT_NEAR (20.0 * std::log10 (t.makeup), -18.10, 0.005);
    EXPECT_FLOAT_EQ (t.slapWet, 0.35f);
    EXPECT_FLOAT_EQ (t.slapRegen, 0.19f);
}

// At 0 dB the honk filter must have no effect at its centre or far to either side, so the
// magnitude is sampled below, at and above 2000 Hz.
TEST (EngineDefaults, ZeroHonkIsFlat)
{
    Engine engine;
    engine.prepare (kRate, 512);
    Settings s;
    s.honk = 0;
    Channels audio = stereoVoice (32, kRate);
    runBlocks (engine, audio, { 32 }, s);

    for (double f : { 100.0, 2000.0, 10000.0 })
        EXPECT_NEAR (EngineInspector::honkMagnitude (engine, f), 1.0, 1e-5) << f;
}

// ---- ramps

TEST (EngineRamps, FirstBlockJumpsLaterBlocksRampOver30ms)
{
    Engine engine;
    engine.prepare (kRate, 512);

    Settings wide;
    wide.horn = 0;
    wide.mix = 100;
    // One sample is enough to show the jump: the currents read afterwards already equal the
    // targets exactly, with no ramp from any initial value.
    Channels first = stereoVoice (1, kRate);
    runBlocks (engine, first, { 1 }, wide);

    auto now = EngineInspector::currents (engine);
    EXPECT_EQ (now.hpHz, 400.0f);
    EXPECT_EQ (now.lpHz, 5000.0f);
    EXPECT_EQ (now.peakHz, 2500.0f);

    Settings narrow;
    narrow.horn = 100;
    narrow.mix = 0;
    // 720 samples are half of the 1440-sample ramp, so the values read next are midpoints.
    Channels half = stereoVoice (720, kRate);
    runBlocks (engine, half, { 720 }, narrow);

    now = EngineInspector::currents (engine);
    // Frequencies ramp by equal ratios, so halfway from 400 to 600 Hz is their geometric mean,
    // about 489.9, and not 500. The tolerances are all about one part in ten thousand of the
    // value. The mix ramps linearly and stands at 0.5.
    EXPECT_NEAR (now.hpHz, std::sqrt (400.0 * 600.0), 0.05);
    EXPECT_NEAR (now.lpHz, std::sqrt (5000.0 * 3000.0), 0.4);
    EXPECT_NEAR (now.peakHz, std::sqrt (2500.0 * 1500.0), 0.2);
    EXPECT_NEAR (now.mixLevel, 0.5, 1e-5);

    // Sending the same settings again must continue the ramp rather than start a new one. These
    // 720 samples complete the 1440, and the ramp has to land exactly on its targets, hence the
    // exact comparisons.
    Channels rest = stereoVoice (720, kRate);
    runBlocks (engine, rest, { 720 }, narrow);

    now = EngineInspector::currents (engine);
    EXPECT_EQ (now.hpHz, 600.0f);
    EXPECT_EQ (now.lpHz, 3000.0f);
    EXPECT_EQ (now.peakHz, 1500.0f);
    EXPECT_EQ (now.mixLevel, 0.0f);
}

// A target that differs from the running one only by rounding must not restart the ramp.
TEST (EngineRamps, NearlyEqualTargetDoesNotRestartTheRamp)
{
    Settings start;
    Settings ramping;
    ramping.mix = 50;
    Settings rounding = ramping;

    // Moves the control up one representable float at a time until the derived level differs. One
    // step may round to the same level, in which case there would be no difference for the engine
    // to ignore.
    while (clx::controlTargetsFor (rounding).mixLevel == clx::controlTargetsFor (ramping).mixLevel)
        rounding.mix = std::nextafter (rounding.mix, 100.0f);

    // Precondition for the comparison below: the two levels differ in bits, yet sameTarget must
    // still treat them as one target.
    ASSERT_TRUE (clx::sameTarget (clx::controlTargetsFor (rounding).mixLevel, clx::controlTargetsFor (ramping).mixLevel));

    // The ramp starts at sample 512 and needs 1440 samples, so when the third settings arrive at
    // sample 1024 it is about a third done. A restart there would change the slope and therefore
    // the output bits.
    const auto render = [&] (const Settings& third) {
        Engine engine;
        engine.prepare (kRate, 512);
        Channels audio = stereoVoice (1536, kRate);
        runBlocks (engine, audio, { 512, 512, 512 }, { start, ramping, third });
        return audio;
    };

    const auto steady = render (ramping);
    EXPECT_TRUE (sameBits (render (rounding)[0], steady[0]));

    // The opposite check: a real change of target at the same point must alter the audio, which
    // shows that the bit comparison can detect a restarted ramp.
    Settings moved = ramping;
    moved.mix = 51;
    EXPECT_FALSE (sameBits (render (moved)[0], steady[0]));
}

// ---- calls that must change nothing

TEST (EngineLifecycle, ProcessBeforePrepareTouchesNothing)
{
    Engine engine;
    // reset is also called before any prepare, and it must leave the engine just as inactive as a
    // newly built one.
    engine.reset();

    Channels audio = stereoVoice (256, kRate);
    const auto original = audio;
    runBlocks (engine, audio, { 256 });

    EXPECT_TRUE (sameBits (audio[0], original[0]));
    EXPECT_TRUE (sameBits (audio[1], original[1]));

    // The input was a voice signal, so a peak above zero would mean that the engine had measured a
    // block it should have passed over.
    for (auto& peak : engine.peaks)
        EXPECT_EQ (peak.load(), 0.0f);
}

// Blocks with no frames or no channels, and negative counts, must leave audio, peaks and ramp
// state alone. The ignored calls carry the opposite horn setting to the real block, so if one of
// them counted as the first block, the real one would ramp from 400 Hz instead of starting at 600
// and would no longer match the reference.
TEST (EngineLifecycle, EmptyBlocksAreIgnored)
{
    Settings wide;
    wide.horn = 0;
    Settings narrow;
    narrow.horn = 100;

    Engine reference;
    reference.prepare (kRate, 512);
    Channels expected = stereoVoice (512, kRate);
    runBlocks (reference, expected, { 512 }, narrow);

    Engine engine;
    engine.prepare (kRate, 512);
    Channels audio = stereoVoice (512, kRate);
    const auto original = audio;
    float* pointers[] = { audio[0].data(), audio[1].data() };

    engine.process (pointers, 2, 0, wide);
    engine.process (pointers, 0, 512, wide);
    engine.process (pointers, -1, 512, wide);
    engine.process (pointers, 2, -5, wide);

    EXPECT_TRUE (sameBits (audio[0], original[0]));
    EXPECT_TRUE (sameBits (audio[1], original[1]));

    for (auto& peak : engine.peaks)
        EXPECT_EQ (peak.load(), 0.0f);

    // The empty calls took no controls, so this block still jumps to its own settings.
    runBlocks (engine, audio, { 512 }, narrow);
    EXPECT_TRUE (sameBits (audio[0], expected[0]));
    EXPECT_TRUE (sameBits (audio[1], expected[1]));
}

// ---- channel layouts

class EngineLayouts : public ::testing::Test
{
protected:
    // Runs before each test of the fixture. It keeps the unprocessed signal beside the stereo
    // result, because runBlocks overwrites its buffers, and copies the right peak out before the
    // local engine is destroyed.
    void SetUp() override
    {
        Engine engine;
        engine.prepare (kRate, 512);
        stereo = stereoVoice (2048, kRate);
        stereoInput = stereo;
        runBlocks (engine, stereo, { 2048 }, pushed());
        stereoRightPeak = engine.peaks[Engine::outputRight].load();
    }

    Channels stereoInput, stereo;
    float stereoRightPeak = 0.0f;
};

// A mono buffer must behave like a stereo one with the same signal on both sides. The right half
// of the chain still runs although there is no buffer to receive it, so its output can be seen
// only through the outputRight peak, which has to equal the peak of the dual engine's right
// channel.
TEST_F (EngineLayouts, MonoFeedsBothInternalChannels)
{
    Engine dual;
    dual.prepare (kRate, 512);
    Channels both { stereoInput[0], stereoInput[0] };
    runBlocks (dual, both, { 2048 }, pushed());

    Engine engine;
    engine.prepare (kRate, 512);
    Channels mono { stereoInput[0] };
    runBlocks (engine, mono, { 2048 }, pushed());

    EXPECT_TRUE (sameBits (mono[0], both[0]));
    EXPECT_GT (engine.peaks[Engine::outputRight].load(), 0.0f);
    EXPECT_EQ (engine.peaks[Engine::outputRight].load(), peakOf (both[1]));
    EXPECT_EQ (engine.peaks[Engine::inputRight].load(), peakOf (stereoInput[0]));
}

TEST_F (EngineLayouts, ExtraChannelsGetTheRightResultAndAreNotRead)
{
    Engine engine;
    engine.prepare (kRate, 512);
    // The third channel holds a different voice. If it were read, it could alter the first two
    // outputs or the peak; instead it has to be overwritten with a copy of the right output.
    Channels three { stereoInput[0], stereoInput[1], voice (2048, kRate, 99) };
    runBlocks (engine, three, { 2048 }, pushed());

    EXPECT_TRUE (sameBits (three[0], stereo[0]));
    EXPECT_TRUE (sameBits (three[1], stereo[1]));
    EXPECT_TRUE (sameBits (three[2], stereo[1]));
    EXPECT_EQ (engine.peaks[Engine::outputRight].load(), stereoRightPeak);
}

// ---- block splitting

struct SplitCase
{
    const char* name;
    // Block lengths must add up to the 1000 samples the split test renders, for example 7 + 31 +
    // 33 + 64 + 1 + 500 + 364.
    std::vector<int> blocks;
};

const SplitCase splitCases[] = {
    { "one_block", { 1000 } },
    { "prepared_maximum_then_rest", { 512, 488 } },
    { "uneven_pair", { 100, 900 } },
    { "single_sample_first", { 1, 999 } },
    { "thirds", { 333, 333, 334 } },
    { "many_small", { 7, 31, 33, 64, 1, 500, 364 } },
};

class EngineSplitTest : public ::testing::TestWithParam<SplitCase>
{
};

// With steady controls the chain's output does not depend on how the host cuts its blocks.
TEST_P (EngineSplitTest, SteadyControlsGiveTheSameAudioForAnySplit)
{
    // Each engine sees a single set of controls from its first block on, so no ramp runs. The
    // reference takes 1000 frames in one call although it was prepared for 512, so it is itself
    // cut into 512 + 488.
    for (const auto& settings : { Settings {}, pushed() })
    {
        Engine reference;
        reference.prepare (kRate, 512);
        Channels expected = stereoVoice (1000, kRate);
        runBlocks (reference, expected, { 1000 }, settings);

        Engine engine;
        engine.prepare (kRate, 512);
        Channels audio = stereoVoice (1000, kRate);
        runBlocks (engine, audio, GetParam().blocks, settings);

        EXPECT_TRUE (sameBits (audio[0], expected[0]));
        EXPECT_TRUE (sameBits (audio[1], expected[1]));
    }
}

INSTANTIATE_TEST_SUITE_P (Splits, EngineSplitTest, ::testing::ValuesIn (splitCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// 1000 samples with a maximum of 512 run as 512 + 488, on the same 32-sample grid as one block
// of 1000, so even a running ramp gives the same audio.
TEST (EngineSplit, SubBlocksKeepTheChunkGridDuringARamp)
{
    // The second call of 1000 samples lies entirely inside the 1440-sample ramp. 512 is 16 chunks
    // of 32, and the remaining 488 are 15 chunks and 8 samples, the same 31 chunks and 8 samples
    // as an undivided 1000. A maximum that is not a multiple of 32 would move the chunk borders
    // and with them the ramp steps.
    const auto render = [] (int maxBlock) {
        Engine engine;
        engine.prepare (kRate, maxBlock);
        Channels audio = stereoVoice (2000, kRate);
        runBlocks (engine, audio, { 1000, 1000 }, { Settings {}, pushed() });
        return audio;
    };

    const auto whole = render (1000);
    const auto split = render (512);
    EXPECT_TRUE (sameBits (split[0], whole[0]));
    EXPECT_TRUE (sameBits (split[1], whole[1]));
}

// ---- reset and repeated prepare

struct ResetCase
{
    const char* name;
    // Receives an engine prepared at kRate with 512 frames and must hand it back in that same
    // configuration, ready to be compared with a fresh one.
    void (*disturb) (Engine&);
};

// Moves as much state as possible away from its starting point: half the run is driven hard, and
// the other half has bypass on, so the engine is left fully bypassed. The signal is made at kRate
// even if the engine runs at another rate, since its output is thrown away.
void playPushed (Engine& engine)
{
    Channels audio = stereoVoice (9600, kRate);
    Settings s = pushed();
    s.bypass = true;
    runBlocks (engine, audio, { 4800, 4800 }, { pushed(), s });
}

const ResetCase resetCases[] = {
    { "reset_after_audio", [] (Engine& e) { playPushed (e); e.reset(); } },
    { "reset_twice", [] (Engine& e) { playPushed (e); e.reset(); e.reset(); } },
    { "prepare_again", [] (Engine& e) { playPushed (e); e.prepare (kRate, 512); } },
    { "prepare_other_rate_and_back",
      [] (Engine& e) {
          // 96000 changes the rate factor from 1 to 2, and 128 changes the block maximum, so the
          // final prepare has to undo both.
          e.prepare (96000.0, 128);
          playPushed (e);
          e.prepare (kRate, 512);
      } },
};

class EngineResetTest : public ::testing::TestWithParam<ResetCase>
{
};

TEST_P (EngineResetTest, EqualsAFreshInstanceBitForBit)
{
    Engine fresh;
    fresh.prepare (kRate, 512);
    Channels expected = stereoVoice (6000, kRate);
    // The first block shows whether the engine jumps again as on first use, and the second shows
    // whether the ramps start from clean values. A leftover bypass fade or effect tail would
    // change the bits in either.
    runBlocks (fresh, expected, { 3000, 3000 }, { Settings {}, pushed() });

    Engine engine;
    engine.prepare (kRate, 512);
    GetParam().disturb (engine);

    for (auto& peak : engine.peaks)
        EXPECT_EQ (peak.load(), 0.0f);

    Channels audio = stereoVoice (6000, kRate);
    runBlocks (engine, audio, { 3000, 3000 }, { Settings {}, pushed() });

    EXPECT_TRUE (sameBits (audio[0], expected[0]));
    EXPECT_TRUE (sameBits (audio[1], expected[1]));
}

INSTANTIATE_TEST_SUITE_P (Resets, EngineResetTest, ::testing::ValuesIn (resetCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// Effect parameters are sent only when they change; reset forgets what was sent.
TEST (EngineReset, ResendsEffectParameters)
{
    Engine engine;
    engine.prepare (kRate, 512);
    Channels audio = stereoVoice (64, kRate);
    runBlocks (engine, audio, { 32 });

    auto& drive = EngineInspector::drive (engine);
    auto& slap = EngineInspector::slap (engine);
    const float driveControl = drive.getParameter (0);
    const float regen = slap.getParameter (1), freq = slap.getParameter (2), wet = slap.getParameter (5);

    // Writes to the effects without the engine knowing. Whether these values survive the next
    // block tells whether the engine sent its own again.
    const auto scramble = [&] {
        drive.setParameter (0, 0.123f);
        slap.setParameter (1, 0.321f);
        slap.setParameter (2, 0.222f);
        slap.setParameter (5, 0.9f);
    };

    scramble();
    // The controls are unchanged, so nothing is sent and the scrambled values remain. The audio
    // buffer is reused because its content plays no part in this test.
    runBlocks (engine, audio, { 32 });
    EXPECT_EQ (drive.getParameter (0), 0.123f);
    EXPECT_EQ (slap.getParameter (1), 0.321f);

    scramble();
    engine.reset();
    // The controls are still the same, but after reset the engine must send them again and restore
    // the values read at the start.
    runBlocks (engine, audio, { 32 });
    EXPECT_EQ (drive.getParameter (0), driveControl);
    EXPECT_EQ (slap.getParameter (1), regen);
    EXPECT_EQ (slap.getParameter (2), freq);
    EXPECT_EQ (slap.getParameter (5), wet);
}

// ---- bypass

TEST (EngineBypass, CrossfadesToTheUntouchedInputWithin20ms)
{
    Engine engine;
    engine.prepare (kRate, 512);
    Channels warm = stereoVoice (4800, kRate);
    // The engine first plays unbypassed, so turning bypass on in the next call starts a crossfade
    // instead of a jump.
    runBlocks (engine, warm, { 4800 }, pushed());

    Settings off = pushed();
    off.bypass = true;
    Channels audio = stereoVoice (4800, kRate);
    const auto input = audio;
    runBlocks (engine, audio, { 4800 }, off);

    constexpr int kFade = 960;
    int differing = 0;

    for (size_t c = 0; c < 2; ++c)
    {
        // Counts samples that are clearly not the input yet. The count runs over both channels,
        // 1920 samples in all, and more than 480 must differ; an instant switch to the input would
        // give 0.
        for (int i = 0; i < kFade; ++i)
            differing += std::abs (audio[c][(size_t) i] - input[c][(size_t) i]) > 1e-3f ? 1 : 0;

        // The tolerance of 2.5e-7 is about two float steps at 1.0, so the bypassed signal need not
        // be bit-identical to the input.
        for (size_t i = kFade; i < audio[c].size(); ++i)
            ASSERT_NEAR (audio[c][i], input[c][i], 2.5e-7) << "channel " << c << " sample " << i;
    }

    EXPECT_GT (differing, kFade / 2);
}

// Bypass follows the first-block rule too: with nothing played before, there is no crossfade, and
// the comparison starts at sample 0.
TEST (EngineBypass, BypassFromTheFirstBlockPassesTheInput)
{
    Engine engine;
    engine.prepare (kRate, 512);
    Settings s;
    s.bypass = true;
    Channels audio = stereoVoice (2048, kRate);
    const auto input = audio;
    runBlocks (engine, audio, { 2048 }, s);

    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < audio[c].size(); ++i)
            ASSERT_NEAR (audio[c][i], input[c][i], 2.5e-7) << "channel " << c << " sample " << i;
}

// ---- peaks

TEST (EnginePeaks, HoldTheLargestMagnitudeUntilTaken)
{
    Engine engine;
    engine.prepare (kRate, 256);
    Channels loud = stereoVoice (1000, kRate);
    // Sets a negative extreme so that the peak has to be a magnitude, 0.97. With a maximum of 256
    // the call is cut up, and sample 700 falls in the third piece (512 to 767), so the peak must
    // also outlast the quieter piece after it.
    loud[1][700] = -0.97f;
    const auto input = loud;
    runBlocks (engine, loud, { 1000 });

    const float outLeft = peakOf (loud[0]), outRight = peakOf (loud[1]);
    EXPECT_EQ (engine.peaks[Engine::inputLeft].load(), peakOf (input[0]));
    EXPECT_EQ (engine.peaks[Engine::inputRight].load(), 0.97f);
    EXPECT_EQ (engine.peaks[Engine::outputLeft].load(), outLeft);
    EXPECT_EQ (engine.peaks[Engine::outputRight].load(), outRight);

    Settings s;
    s.bypass = true;
    Channels silent { std::vector<float> (1024, 0.0f), std::vector<float> (1024, 0.0f) };
    // A quieter call must not lower peaks that have not been taken.
    runBlocks (engine, silent, { 1024 }, s);
    EXPECT_EQ (engine.peaks[Engine::inputRight].load(), 0.97f);
    EXPECT_EQ (engine.peaks[Engine::outputLeft].load(), outLeft);

    // This is how a reader takes a peak: exchange returns the held value and starts a new
    // measurement from zero in one atomic step.
    EXPECT_EQ (engine.peaks[Engine::outputRight].exchange (0.0f), outRight);
    EXPECT_EQ (engine.peaks[Engine::outputRight].load(), 0.0f);

    // Past the 20 ms crossfade a bypassed silence comes out as exact silence.
    for (auto& channel : silent)
        std::fill (channel.begin(), channel.end(), 0.0f);

    // The previous call's 1024 samples outlasted the 960-sample fade. It also wrote the fading
    // effect output into this buffer, which is why the buffer was zeroed again first.
    runBlocks (engine, silent, { 1024 }, s);
    EXPECT_EQ (engine.peaks[Engine::outputRight].load(), 0.0f);

    engine.reset();
    for (auto& peak : engine.peaks)
        EXPECT_EQ (peak.load(), 0.0f);
}

// ---- hostile values

struct HostileCase
{
    const char* name;
    // May alter the settings, the audio or both. The audio has 9000 samples per channel, which
    // limits the positions an entry may write to.
    void (*change) (Settings&, Channels&);
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const HostileCase hostileCases[] = {
    { "nan_input", [] (Settings&, Channels& a) { a[0][100] = kNaN; a[1][3000] = kNaN; } },
    { "infinite_input", [] (Settings&, Channels& a) { a[0][100] = kInf; a[1][200] = -kInf; } },
    { "all_nan_input", [] (Settings&, Channels& a) { for (auto& ch : a) std::fill (ch.begin(), ch.end(), kNaN); } },
    { "huge_input", [] (Settings&, Channels& a) { for (auto& ch : a) for (auto& v : ch) v *= 1e30f; } },
    { "nan_horn", [] (Settings& s, Channels&) { s.horn = kNaN; } },
    { "infinite_horn", [] (Settings& s, Channels&) { s.horn = kInf; } },
    { "nan_honk", [] (Settings& s, Channels&) { s.honk = kNaN; } },
    { "nan_drive", [] (Settings& s, Channels&) { s.drive = kNaN; } },
    { "infinite_drive", [] (Settings& s, Channels&) { s.drive = kInf; } },
    { "minus_infinite_drive", [] (Settings& s, Channels&) { s.drive = -kInf; } },
    { "huge_drive", [] (Settings& s, Channels&) { s.drive = 1e30f; } },
    { "nan_feedback", [] (Settings& s, Channels&) { s.feedback = kNaN; } },
    { "infinite_feedback", [] (Settings& s, Channels&) { s.feedback = kInf; } },
    { "nan_mix", [] (Settings& s, Channels&) { s.mix = kNaN; } },
    { "nan_input_gain", [] (Settings& s, Channels&) { s.input = kNaN; } },
    { "infinite_input_gain", [] (Settings& s, Channels&) { s.input = kInf; } },
    { "infinite_output_gain", [] (Settings& s, Channels&) { s.output = kInf; } },
    { "nan_output_gain", [] (Settings& s, Channels&) { s.output = kNaN; } },
    { "everything_nan",
      [] (Settings& s, Channels& a) {
          s.horn = s.honk = s.drive = s.feedback = s.mix = s.input = s.output = kNaN;
          a[0][0] = kNaN;
      } },
};

class EngineHostileTest : public ::testing::TestWithParam<HostileCase>
{
};

// Whatever comes in, the engine stays inside its buffers (the sanitizer build checks that) and a
// reset brings it back to a fresh instance.
TEST_P (EngineHostileTest, StaysInBoundsAndRecoversOnReset)
{
    // These rates give rate factors 1, 2 and 4.
    for (double rate : { 44100.0, 96000.0, 192000.0 })
    {
        Engine engine;
        engine.prepare (rate, 512);

        Settings hostile;
        Channels audio = stereoVoice (9000, rate);
        GetParam().change (hostile, audio);
        // The first 1000 samples use default settings, so hostile settings arrive as new targets
        // for an engine that is already running. Bad samples placed early, such as the one at
        // index 100, hit that first block.
        runBlocks (engine, audio, { 1000, 4000, 4000 }, { Settings {}, hostile, hostile });

        engine.reset();
        Channels after = stereoVoice (2000, rate);
        // After reset the default controls are used on both engines, so any NaN or infinity left
        // in a filter, delay or ramp would show up as a bit difference.
        runBlocks (engine, after, { 2000 });

        Engine fresh;
        fresh.prepare (rate, 512);
        Channels expected = stereoVoice (2000, rate);
        runBlocks (fresh, expected, { 2000 });

        EXPECT_TRUE (sameBits (after[0], expected[0])) << rate;
        EXPECT_TRUE (sameBits (after[1], expected[1])) << rate;
    }
}

INSTANTIATE_TEST_SUITE_P (Hostile, EngineHostileTest, ::testing::ValuesIn (hostileCases),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
