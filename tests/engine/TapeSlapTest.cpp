/*
 * Checks a tape echo by driving blocks of audio through it and measuring when the echoes come back
 * and how loud they are. Apart from the direct test of wrapOnTape, the tests build instances with
 * makeSlap, run signals through porttest::process and inspect the processed block. The timing
 * numbers rest on a tape of 88200 positions: at Time 1 the head moves 26 positions per tape step,
 * so an echo returns after 88200 / 26, about 3392, steps. Cases don't share instances, so tape
 * contents can't carry over from one case to the next.
 */
#include "support/PortTestSupport.h"

#include "engine/TapeSlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
using quorvane::fxports::fx_TapeSlap::TapeSlap;
using porttest::Stereo;

// The fields follow parameter indices 0 to 5, the order in which makeSlap sends them. The defaults
// give a fully wet, unrepeated echo at the faster of the two tape speeds tested, so a test that
// leaves them alone hears no dry signal and needs about 3400 frames at 44100 instead of more than
// 88200.
struct Settings
{
    float time = 1.0f, regen = 0.0f, freq = 0.5f, reso = 0.0f, flutter = 0.0f, dryWet = 1.0f;
};

// Tests that compare two instances sample for sample rely on both being built here, so that equal
// settings also mean an equal starting state.
std::unique_ptr<TapeSlap> makeSlap (const Settings& s, float rate = 44100.0f)
{
    auto slap = porttest::makeSeeded ([] { return quorvane::fxports::fx_TapeSlap::createEffectInstance (nullptr); });
    slap->sampleRate = rate;
    const float values[] = { s.time, s.regen, s.freq, s.reso, s.flutter, s.dryWet };
    for (int k = 0; k < 6; ++k)
        slap->setParameter (k, values[k]);
    return slap;
}

// Runs a short burst through the port and returns the left output.
std::vector<double> burstResponse (TapeSlap& slap, std::size_t frames)
{
    // Four frames cover one whole tape step even at the rates where a step lasts four samples, so
    // the burst reaches the tape at each rate tested.
    Stereo<double> block (frames, 0.0);
    std::fill_n (block.left.begin(), 4, 1.0);
    std::fill_n (block.right.begin(), 4, 1.0);
    porttest::process (slap, block);
    return block.left;
}

// Returns out.size() when nothing passes the threshold, so a silent response shows up as a very
// late onset instead of a special value. NaN samples fail the comparison and are passed over.
std::size_t firstAudible (const std::vector<double>& out, std::size_t from = 0)
{
    for (std::size_t i = from; i < out.size(); ++i)
        if (std::fabs (out[i]) > 1e-6)
            return i;
    return out.size();
}

// The range is half open and is cut at the end of the output; an empty range gives 0. NaN samples
// don't raise the peak, because std::max keeps its first argument when the comparison is false.
double peakIn (const std::vector<double>& out, std::size_t from, std::size_t to)
{
    double peak = 0.0;
    for (std::size_t i = from; i < std::min (to, out.size()); ++i)
        peak = std::max (peak, std::fabs (out[i]));
    return peak;
}

TEST (TapeSlap, HeadPositionsAlwaysLandOnTheTape)
{
    // The largest double under 88200. Adding 88200 to -1e-300 rounds to exactly 88200, which is
    // one past the last valid position, so the wrap has to come back to this value instead.
    const double below = std::nextafter (88200.0, 0.0);
    struct Case
    {
        const char* name;
        double position;
        double expected;
    };
    // Results must lie in [0, 88200). For example, -30.5 becomes 88200 - 30.5 = 88169.5, and three
    // turns plus two positions back becomes 88200 - 2 = 88198. Values with no position at all, NaN
    // and the infinities, go to 0.
    const Case cases[] = {
        { "inside", 100.25, 100.25 },
        { "zero", 0.0, 0.0 },
        { "one step back", -30.5, 88169.5 },
        { "tiny negative rounds up to the length", -1e-300, below },
        { "exactly the length", 88200.0, 0.0 },
        { "forward past the end", 88204.5, 4.5 },
        { "many turns back", -3.0 * 88200.0 - 2.0, 88198.0 },
        { "many turns forward", 5.0 * 88200.0 + 7.0, 7.0 },
        { "huge", 1e300, std::fmod (1e300, 88200.0) },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), 0.0 },
        { "plus infinity", std::numeric_limits<double>::infinity(), 0.0 },
        { "minus infinity", -std::numeric_limits<double>::infinity(), 0.0 },
    };
    for (const auto& c : cases)
    {
        const double wrapped = quorvane::fxports::fx_TapeSlap::wrapOnTape (c.position);
        EXPECT_EQ (wrapped, c.expected) << c.name;
        EXPECT_GE (wrapped, 0.0) << c.name;
        EXPECT_LT (wrapped, 88200.0) << c.name;
    }
}

TEST (TapeSlap, EchoReturnsAfterTheTapeTurnsOnceAtEveryRate)
{
    struct Case
    {
        const char* name;
        float rate;
        float time;
        int samplesPerStep;
        double steps;
    };
    // The samples per step are the whole multiples of 44100 that fit in the rate, held between 1
    // and 4: 132300 gives 3, 132200 just misses and gives 2, 384000 stops at 4, and a zero rate
    // still gives 1. The echo delay is therefore constant in steps, not in seconds. At Time 0 the
    // head moves one position per step, so a turn takes the full 88200 steps.
    const Case cases[] = {
        { "44.1 kHz", 44100.0f, 1.0f, 1, 88200.0 / 26.0 },   { "48 kHz", 48000.0f, 1.0f, 1, 88200.0 / 26.0 },
        { "88.2 kHz", 88200.0f, 1.0f, 2, 88200.0 / 26.0 },   { "96 kHz", 96000.0f, 1.0f, 2, 88200.0 / 26.0 },
        { "132.3 kHz", 132300.0f, 1.0f, 3, 88200.0 / 26.0 }, { "176.4 kHz", 176400.0f, 1.0f, 4, 88200.0 / 26.0 },
        { "192 kHz", 192000.0f, 1.0f, 4, 88200.0 / 26.0 },   { "384 kHz", 384000.0f, 1.0f, 4, 88200.0 / 26.0 },
        { "132.2 kHz", 132200.0f, 1.0f, 2, 88200.0 / 26.0 }, { "22.05 kHz", 22050.0f, 1.0f, 1, 88200.0 / 26.0 },
        { "8 kHz", 8000.0f, 1.0f, 1, 88200.0 / 26.0 },       { "1 Hz", 1.0f, 1.0f, 1, 88200.0 / 26.0 },
        { "zero rate", 0.0f, 1.0f, 1, 88200.0 / 26.0 },      { "Time 0 at 44.1 kHz", 44100.0f, 0.0f, 1, 88200.0 },
    };
    for (const auto& c : cases)
    {
        Settings settings;
        settings.time = c.time;
        auto slap = makeSlap (settings, c.rate);
        // The 16 spare steps leave room for an onset at the late edge of the tolerance. They also
        // make silence fail: firstAudible then returns the block length, about 16 steps late
        // against an allowance of 3.
        const auto frames = static_cast<std::size_t> ((c.steps + 16.0) * c.samplesPerStep);
        const auto out = burstResponse (*slap, frames);
        const double steps = static_cast<double> (firstAudible (out)) / c.samplesPerStep;
        EXPECT_GE (steps, c.steps - 3.0) << c.name;
        EXPECT_LE (steps, c.steps + 3.0) << c.name;
    }
}

TEST (TapeSlap, RegenerationDecidesWhetherTheEchoComesBack)
{
    struct Case
    {
        const char* name;
        float regen;
        bool repeats;
    };
    const Case cases[] = { { "no regeneration", 0.0f, false }, { "strong regeneration", 0.95f, true } };
    for (const auto& c : cases)
    {
        Settings settings;
        settings.regen = c.regen;
        auto slap = makeSlap (settings);
        // Long enough for two turns of the tape. The first echo is due near frame 3392 and its
        // repeat near 6785, which the two peak windows below enclose.
        const auto out = burstResponse (*slap, 7200);
        EXPECT_GT (peakIn (out, 3300, 3600), 0.01) << c.name;
        EXPECT_EQ (peakIn (out, 6600, 7200) > 1e-4, c.repeats) << c.name;
    }
}

TEST (TapeSlap, DryWetSetsEchoAndDryGains)
{
    struct Case
    {
        const char* name;
        float dryWet;
        double echoGain, dryGain;
    };
    // Both gains follow from the control clamped to 0..1: echo is min(1, 2 * dryWet) and dry is
    // min(1, 2 * (1 - dryWet)). At 0.25 that gives 0.5 and 1, at 0.75 it gives 1 and 0.5, and in
    // the middle both are at full level.
    const Case cases[] = {
        { "fully dry", 0.0f, 0.0, 1.0 },   { "quarter", 0.25f, 0.5, 1.0 }, { "middle", 0.5f, 1.0, 1.0 },
        { "three quarters", 0.75f, 1.0, 0.5 }, { "fully wet", 1.0f, 1.0, 0.0 }, { "above one", 1.5f, 1.0, 0.0 },
        { "below zero", -0.5f, 0.0, 1.0 },
    };

    // A signal that never falls into the tiny-input guard, so the dry side is known exactly.
    std::vector<double> input (3800);
    // The values stay between 0.25 and 0.75, and 3800 frames reach past the first echo at about
    // 3392.
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = 0.5 + 0.25 * std::sin (0.02 * static_cast<double> (i));
    const auto run = [&input] (float dryWet)
    {
        Settings settings;
        settings.dryWet = dryWet;
        auto slap = makeSlap (settings);
        Stereo<double> block (input, input);
        porttest::process (*slap, block);
        return block.left;
    };

    // A fully wet run has a dry gain of 0, so its output is the bare echo and serves as the
    // reference for the other mixes. This works because Dry/Wet scales the output without changing
    // what is written to the tape. The assertion below it makes sure there is an echo to scale.
    const auto echo = run (1.0f);
    ASSERT_GT (peakIn (echo, 3300, 3800), 0.01);
    for (const auto& c : cases)
    {
        const auto out = run (c.dryWet);
        for (std::size_t i = 0; i < input.size(); ++i)
            ASSERT_DOUBLE_EQ (out[i], echo[i] * c.echoGain + input[i] * c.dryGain) << c.name << ", frame " << i;
    }
}

// Two equal instances run side by side, and one of them also receives calls with no frames. If
// such a call moved the tape, the flutter or the step cycle, the later outputs would differ.
TEST (TapeSlap, EmptyBlocksOnlyRefreshTheirSetUp)
{
    for (const float rate : { 44100.0f, 132300.0f, 176400.0f })
    {
        Settings settings;
        settings.regen = 0.7f;
        settings.flutter = 0.6f;
        auto probed = makeSlap (settings, rate);
        auto untouched = makeSlap (settings, rate);
        // Five frames stop partway through a tape step at the higher rates: two samples in at
        // three per step, one sample in at four per step. The empty calls then meet a cycle that
        // they could disturb.
        Stereo<float> a (5, 0.25f), b (5, 0.25f);
        porttest::process (*probed, a);
        porttest::process (*untouched, b);

        for (const int frames : { 0, -3 })
        {
            Stereo<float> block (4, 0.5f);
            probed->processReplacing (block.channels(), block.channels(), frames);
            Stereo<double> doubles (4, 0.5);
            probed->processDoubleReplacing (doubles.channels(), doubles.channels(), frames);
            EXPECT_EQ (block.left, std::vector<float> (4, 0.5f));
            EXPECT_EQ (doubles.right, std::vector<double> (4, 0.5));
        }

        // At 44100 these 4000 frames last longer than one turn of the tape, so the comparison
        // includes echoed material as well as the direct path.
        Stereo<float> c (4000, 0.0f), d (4000, 0.0f);
        c.left[1] = d.left[1] = 0.8f;
        porttest::process (*probed, c);
        porttest::process (*untouched, d);
        EXPECT_EQ (c.left, d.left) << rate;
        EXPECT_EQ (c.right, d.right) << rate;
    }
}

// At 176400 the count within a step runs from 0 to 3, while at 44100 a step is a single sample. A
// count of 3 left over from the old rate lies outside the new cycle and has to be brought back
// before the tape can advance normally.
TEST (TapeSlap, ARateDropMidCycleBringsTheCycleBackInRange)
{
    Settings settings;
    auto slap = makeSlap (settings, 176400.0f);
    Stereo<double> start (3, 0.0);
    porttest::process (*slap, start); // three samples into a four-sample tape step

    slap->sampleRate = 44100.0f;
    Stereo<double> empty (1, 0.0);
    // The call without frames picks up the new rate before any audio arrives.
    slap->processDoubleReplacing (empty.channels(), empty.channels(), 0);
    const auto out = burstResponse (*slap, 3500);
    // The search starts behind the four-frame burst. The bounds are the usual 3392 steps with
    // about three either way, now equal to frames because a step lasts one sample.
    const std::size_t onset = firstAudible (out, 8);
    EXPECT_GE (onset, 3389u);
    EXPECT_LE (onset, 3396u);
}

// Output values aren't checked here. A case passes when all the process calls return, both with
// the bad value in place and after it has been replaced.
TEST (TapeSlap, NonFiniteAndOutOfRangeValuesNeverLeaveTheBuffers)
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
    const Settings normal;
    // Works on a fresh copy of the normal settings, so a case has just one bad parameter. The
    // index picks the same field as the parameter index in makeSlap.
    const auto with = [&normal] (int index, float value)
    {
        Settings s = normal;
        float* fields[] = { &s.time, &s.regen, &s.freq, &s.reso, &s.flutter, &s.dryWet };
        *fields[index] = value;
        return s;
    };
    const Case cases[] = {
        { "NaN input", normal, 44100.0f, nan },
        { "infinite input", normal, 176400.0f, inf },
        { "minus infinite input", normal, 132300.0f, -inf },
        { "huge input", normal, 44100.0f, 3e38f },
        { "NaN time", with (0, nan), 44100.0f, 0.5f },
        { "infinite time", with (0, inf), 88200.0f, 0.5f },
        { "huge time", with (0, 1e30f), 44100.0f, 0.5f },
        { "negative time", with (0, -3.0f), 44100.0f, 0.5f },
        { "infinite regen", with (1, inf), 44100.0f, 0.5f },
        { "infinite freq", with (2, inf), 44100.0f, 0.5f },
        { "NaN reso", with (3, nan), 44100.0f, 0.5f },
        { "backwards flutter", with (4, -5.0f), 44100.0f, 0.9f },
        { "infinite flutter", with (4, inf), 192000.0f, 0.5f },
        { "NaN flutter", with (4, nan), 44100.0f, 0.5f },
        { "NaN dry/wet", with (5, nan), 44100.0f, 0.5f },
        { "NaN rate", normal, nan, 0.5f },
        { "infinite rate", normal, inf, 0.5f },
        { "negative rate", normal, -44100.0f, 0.5f },
        { "huge rate", normal, 3e38f, 0.5f },
    };
    for (const auto& c : cases)
    {
        auto slap = makeSlap (c.settings, c.rate);
        // The second round starts from whatever state the bad values left behind, and both sample
        // formats run on the same instance.
        for (int round = 0; round < 2; ++round)
        {
            Stereo<double> doubles (301, c.input);
            Stereo<float> singles (301, c.input);
            porttest::process (*slap, doubles);
            porttest::process (*slap, singles);
        }

        // Back to sane values the port still runs; out-of-range state stays inside the buffers.
        slap->sampleRate = 44100.0f;
        for (int k = 0; k < 6; ++k)
            slap->setParameter (k, 0.5f);
        Stereo<float> after (1000, 0.25f);
        porttest::process (*slap, after);
        SUCCEED() << c.name;
    }
}

} // namespace
