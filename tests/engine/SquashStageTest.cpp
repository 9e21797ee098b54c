/*
 * Tests the squash stage from its knobs down to its filters and tables. Many tests build an engine
 * with the megaphone settings, feed it generated sine or noise, and then read both the output and
 * the engine's own fields. State lives in the engine between calls, so a comparison of two runs
 * uses two engines with the same input. Expected values come from small separate formulas for the
 * filters and the saturation curve, from fixed numbers, or from a second run with one setting
 * changed.
 */
#include "engine/SquashStage.h"
#include "engine/SquashTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The settings the megaphone engine gives the stage.
kvz::Engine megaphoneStage (double sampleRate = 48000.0)
{
    kvz::Engine e;
    e.sampleRate = sampleRate;
    e.reset();
    // By the scales the knob tests check, (0.84375 - 1) x 96 gives -15 dB and 1 + 99 x 0.41723^4
    // gives 4:1. An output level of 0.65 is +6 dB on a range from -20 to +20.
    e.threshold = 0.84375;
    e.ratio = 0.4172261448611506;
    e.outputLevel = 0.65;
    e.hpf = 0.0;
    e.mixAmount = 1.0;
    return e;
}

struct Run
{
    std::vector<double> left, right;
};

// Feeds blocks of at most 32 samples, so 100 samples go in as 32, 32, 32 and 4. The engine is
// taken by reference and keeps its state, which callers inspect afterwards. Both inputs need the
// same length, as the left one alone sets the loop's end.
Run run (kvz::Engine& e, const std::vector<double>& inL, const std::vector<double>& inR)
{
    Run out { std::vector<double> (inL.size()), std::vector<double> (inR.size()) };
    for (size_t offset = 0; offset < inL.size(); offset += 32)
    {
        const int n = static_cast<int> (std::min<size_t> (32, inL.size() - offset));
        e.process (inL.data() + offset, inR.data() + offset, out.left.data() + offset, out.right.data() + offset, n,
                   nullptr, nullptr);
    }
    return out;
}

std::vector<double> sine (int n, double hz, double amplitude, double rate = 48000.0)
{
    std::vector<double> v (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t> (i)] = amplitude * std::sin (2.0 * kPi * hz * i / rate);
    return v;
}

std::vector<double> noise (int n, double amplitude, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-amplitude, amplitude);
    std::vector<double> v (static_cast<size_t> (n));
    for (auto& x : v)
        x = dist (rng);
    return v;
}

// Magnitude of a biquad's response at a normalised frequency.
double magnitudeAt (const kvz::Biquad& f, double normalisedFrequency)
{
    // Evaluates numerator and denominator on the unit circle. The frequency is in cycles per
    // sample, so 0.5 is half the sample rate; b1 and b2 follow the convention with a leading 1 in
    // the denominator.
    const double w = 2.0 * kPi * normalisedFrequency;
    const double nr = f.a0 + f.a1 * std::cos (w) + f.a2 * std::cos (2.0 * w);
    const double ni = -f.a1 * std::sin (w) - f.a2 * std::sin (2.0 * w);
    const double dr = 1.0 + f.b1 * std::cos (w) + f.b2 * std::cos (2.0 * w);
    const double di = -f.b1 * std::sin (w) - f.b2 * std::sin (2.0 * w);
    return std::hypot (nr, ni) / std::hypot (dr, di);
}

// The stage's saturation curve. The even sixth power makes it lopsided: at 1 it adds twice
// kSatCoef, while at -1 the two powers cancel and it adds nothing.
double sat (double v)
{
    return v + kvz::kSatCoef * (std::pow (v, 5.0) + std::pow (v, 6.0));
}

TEST (SquashStageKnobs, ThresholdAndRatioTakeEffectFromTheSecondSample)
{
    struct Case
    {
        const char* name;
        double threshold, ratio;
        double thresholdDb, ratioValue;
    };
    const Case cases[] = {
        { "lowest threshold, 1:1", 0.0, 0.0, -96.0, 1.0 },
        { "highest threshold, 100:1", 1.0, 1.0, 0.0, 100.0 },
        { "megaphone settings, 4:1 at -15 dB", 0.84375, 0.4172261448611506, -15.0, 4.0 },
        { "defaults, about 2:1", 1.0, 0.31702, 0.0, 1.99996 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        kvz::Engine e;
        e.reset();
        e.threshold = c.threshold;
        e.ratio = c.ratio;
        const double in[2] = { 0.1, -0.1 };
        double out[2];
        e.process (in, in, out, out + 1, 1, nullptr, nullptr);
        EXPECT_NEAR (e.currentThresholdDb, c.thresholdDb, 1e-12);
        EXPECT_NEAR (e.currentRatio, c.ratioValue, 1e-5);
        // The knee is a quarter as wide as the threshold is deep: -15 dB gives 3.75 dB, and 0 dB
        // gives no knee.
        EXPECT_NEAR (e.kneeWidth, -c.thresholdDb * 0.25, 1e-12);
        EXPECT_NEAR (e.slope, 1.0 - 1.0 / c.ratioValue, 1e-6);
    }
}

TEST (SquashStageKnobs, OutputLevelScalesTheWetSignal)
{
    struct Case
    {
        const char* name;
        double outputLevel, gain;
    };
    const Case cases[] = {
        { "-20 dB", 0.0, 0.1 },
        { "0 dB", 0.5, 1.0 },
        { "+6 dB", 0.65, 1.9952623149688795 },
        { "+20 dB", 1.0, 10.0 },
    };

    const auto in = noise (256, 0.8, 1);
    auto unity = megaphoneStage();
    unity.outputLevel = 0.5;
    const auto reference = run (unity, in, in);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto e = megaphoneStage();
        e.outputLevel = c.outputLevel;
        const auto out = run (e, in, in);
        for (size_t i = 0; i < in.size(); ++i)
        {
            // The dither flips sign from sample to sample and is added after the output gain, so
            // it has to come off both outputs before they can be compared by ratio.
            const double d = i % 2 == 0 ? kvz::kDither : -kvz::kDither;
            ASSERT_NEAR (out.left[i] - d, (reference.left[i] - d) * c.gain, 1e-12 * (1.0 + std::abs (out.left[i])))
                << "sample " << i;
        }
    }
}

TEST (SquashStageKnobs, FilterCornersFollowTheKnobAndSampleRate)
{
    struct Case
    {
        const char* name;
        double sampleRate, hpf, cornerHz;
    };
    const Case cases[] = {
        { "lowest corner", 48000.0, 0.0, 20.0 },
        { "middle corner", 48000.0, 0.5, 260.0 },
        { "highest corner", 48000.0, 1.0, 500.0 },
        { "highest corner at 96 kHz", 96000.0, 1.0, 500.0 },
        { "lowest corner at 44.1 kHz", 44100.0, 0.0, 20.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto e = megaphoneStage (c.sampleRate);
        e.hpf = c.hpf;
        // A call with no samples still brings the filter coefficients up to date with the knobs,
        // and it touches none of the null buffers.
        e.process (nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr);

        const auto& hp = e.detectorHighPass;
        EXPECT_EQ (hp.kind, 1);
        EXPECT_NEAR (hp.frequency * c.sampleRate, c.cornerHz, 1e-9);
        // A second-order high-pass has a gain equal to its Q at the corner, falls to zero towards
        // 0 Hz and reaches one at half the sample rate.
        EXPECT_NEAR (magnitudeAt (hp, c.cornerHz / c.sampleRate), kvz::kHpfQ, 1e-9);
        EXPECT_NEAR (magnitudeAt (hp, 1e-9), 0.0, 1e-9);
        EXPECT_NEAR (magnitudeAt (hp, 0.5), 1.0, 1e-9);

        for (const auto* colour : { &e.colourLeft, &e.colourRight })
        {
            EXPECT_EQ (colour->kind, 2);
            EXPECT_NEAR (magnitudeAt (*colour, 500.0 / c.sampleRate), 1.0, 1e-9);
            EXPECT_NEAR (magnitudeAt (*colour, 0.5), 0.0, 1e-9);
        }
    }
}

struct SignalCase
{
    const char* name;
    double sampleRate;
    std::function<std::vector<double> (int)> make;
};

void PrintTo (const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

class MegaphoneSettings : public testing::TestWithParam<SignalCase>
{
};

// A direct-form reference of the colour band-pass, kept apart from the stage's transposed form.
struct ColourReference
{
    double a0, a2, b1, b2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    explicit ColourReference (double sampleRate)
    {
        // Warping the 500 Hz centre through tan keeps it in place after the bilinear transform; at
        // 48 kHz k is about 0.0327. The a1 term is zero and a2 is -a0, which puts zeros at 0 Hz
        // and at half the sample rate.
        const double k = std::tan (kPi * 500.0 / sampleRate);
        const double norm = 1.0 / (1.0 + k / kvz::kColorQ + k * k);
        a0 = k / kvz::kColorQ * norm;
        a2 = -a0;
        b1 = 2.0 * (k * k - 1.0) * norm;
        b2 = (1.0 - k / kvz::kColorQ + k * k) * norm;
    }

    double operator() (double x)
    {
        const double y = a0 * x + a2 * x2 - b1 * y1 - b2 * y2;
        // The older sample must be saved before the newer one replaces it; swapping the two lines
        // would turn x2 into a copy of x.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Compares the stage with a plain formula: dither off, colour band-pass, saturation twice, output
// gain, dither back on. The formula has no gain reduction in it, so the asserts on gain and
// envelope first check, sample by sample, that there is none.
TEST_P (MegaphoneSettings, NeverReachesTheKneeAndDoubleSaturates)
{
    const auto& c = GetParam();
    auto e = megaphoneStage (c.sampleRate);
    const auto inL = c.make (4000);
    // The right channel is the left one reversed, so mixed-up channels or shared filter state
    // would show.
    std::vector<double> inR (inL.rbegin(), inL.rend());
    ColourReference refL (c.sampleRate), refR (c.sampleRate);
    const double outputGain = std::pow (10.0, 6.0 / 20.0);

    for (size_t i = 0; i < inL.size(); ++i)
    {
        double outL, outR;
        e.process (&inL[i], &inR[i], &outL, &outR, 1, nullptr, nullptr);
        ASSERT_EQ (e.gainReductionDb, 0.0) << "sample " << i;
        ASSERT_EQ (e.gain, 1.0) << "sample " << i;
        // This ceiling is about -18.6 dB, below the -15 dB threshold, which is why even the loud
        // signals bring no gain reduction.
        ASSERT_LE (std::abs (e.envelope), 0.117550269) << "sample " << i;

        const double d = i % 2 == 0 ? kvz::kDither : -kvz::kDither;
        // The casts copy the stage's rounding to single precision on the way into and out of the
        // band-pass.
        const double colourL = static_cast<float> (refL (static_cast<float> (inL[i] - d)));
        const double colourR = static_cast<float> (refR (static_cast<float> (inR[i] - d)));
        const double expectedL = outputGain * sat (sat (colourL)) + d;
        const double expectedR = outputGain * sat (sat (colourR)) + d;
        ASSERT_NEAR (outL, expectedL, 1e-6 * (1e-9 + std::abs (expectedL))) << "sample " << i;
        ASSERT_NEAR (outR, expectedR, 1e-6 * (1e-9 + std::abs (expectedR))) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (
    AnyInput, MegaphoneSettings,
    testing::Values (
        SignalCase { "FullScaleSine", 48000.0, [] (int n) { return sine (n, 1000.0, 1.0); } },
        SignalCase { "LoudNoise", 48000.0, [] (int n) { return noise (n, 4.0, 7); } },
        SignalCase { "SquareWave", 44100.0,
                     [] (int n)
                     {
                         std::vector<double> v (static_cast<size_t> (n));
                         for (int i = 0; i < n; ++i)
                             v[static_cast<size_t> (i)] = (i / 220) % 2 == 0 ? 2.0 : -2.0;
                         return v;
                     } },
        SignalCase { "LowHumAt96k", 96000.0, [] (int n) { return sine (n, 50.0, 3.0, 96000.0); } },
        SignalCase { "ImpulseTrain", 48000.0,
                     [] (int n)
                     {
                         std::vector<double> v (static_cast<size_t> (n));
                         // The odd spacing makes the sign alternate: 0 is even and gives 5, 97 is
                         // odd and gives -5.
                         for (int i = 0; i < n; i += 97)
                             v[static_cast<size_t> (i)] = i % 2 == 0 ? 5.0 : -5.0;
                         return v;
                     } }),
    [] (const testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

TEST (SquashStageSilence, GivesOnlyTheAlternatingDither)
{
    auto e = megaphoneStage();
    const std::vector<double> silence (2000, 0.0);
    const auto out = run (e, silence, silence);

    for (size_t i = 0; i < out.left.size(); ++i)
    {
        const double d = i % 2 == 0 ? kvz::kDither : -kvz::kDither;
        ASSERT_LT (std::abs (out.left[i]), 1e-14) << "sample " << i;
        ASSERT_EQ (out.left[i], out.right[i]) << "sample " << i;
        // Dither that flips each sample sits at half the sample rate, where the colour band-pass
        // has a zero. Once the start-up transient has died away, what remains is the dither added
        // at the output.
        if (i >= 1000)
        {
            ASSERT_NEAR (out.left[i], d, 1e-18) << "sample " << i;
        }
    }
}

// Spot-checks exact table entries. The response is lopsided: at row 199 negative input gives
// 0.11755 and positive input gives -0.00695, about 17 times less in size.
TEST (SquashStageDetector, TablesPassThroughTheirDefiningRows)
{
    struct Row
    {
        int k;
        float pos, neg;
    };
    const Row rows[] = {
        { 0, 0.0f, 0.0f },
        { 1, -1.75758232e-05f, 8.9475805e-05f },
        { 2, -5.2726733e-05f, 0.000357020908f },
        { 3, -8.78761712e-05f, 0.000795799249f },
        { 5, -0.000158170646f, 0.0019318898f },
        { 10, -0.000333881093f, 0.00485386467f },
        { 20, -0.000685191713f, 0.0107182022f },
        { 50, -0.00173824222f, 0.0284861755f },
        { 100, -0.00349039235f, 0.058623556f },
        { 150, -0.00523888133f, 0.0886357054f },
        { 199, -0.00694885571f, 0.117550269f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.k);
        EXPECT_EQ (kvz::kDetPosBits[static_cast<size_t> (row.k)], row.pos);
        EXPECT_EQ (kvz::kDetNegBits[static_cast<size_t> (row.k)], row.neg);
    }
}

// Strict monotonicity rules out a swapped or repeated entry. The shared bound is the last
// negative-side entry, and the envelope limits asserted in other tests rest on it.
TEST (SquashStageDetector, TablesAreStrictlyMonotonicAndBounded)
{
    for (size_t k = 1; k < 200; ++k)
    {
        SCOPED_TRACE (k);
        EXPECT_LT (kvz::kDetPosBits[k], kvz::kDetPosBits[k - 1]);
        EXPECT_GT (kvz::kDetNegBits[k], kvz::kDetNegBits[k - 1]);
        EXPECT_LE (std::abs (kvz::kDetPosBits[k]), 0.117550269f);
        EXPECT_LE (std::abs (kvz::kDetNegBits[k]), 0.117550269f);
    }
}

// On the first sample after reset the detector high-pass holds no state, so its output is a0 × input.
TEST (SquashStageDetector, ReadsTheTableEdgesForOutOfRangeMagnitudes)
{
    // The 1.45 rows leave room for an a0 a little below 1, so the product still lies past 1.4. The
    // attack flag follows the level: one above the zero envelope rises with attackCoef, while one
    // at or below it uses releaseCoef.
    struct Case
    {
        const char* name;
        double detector;
        float expectedLevel;
        bool attack;
    };
    const Case cases[] = {
        { "negative beyond 1.4", -1.45, kvz::kDetNegBits[199], true },
        { "negative huge", -1e300, kvz::kDetNegBits[199], true },
        { "negative infinite", -kInf, kvz::kDetNegBits[199], true },
        { "positive beyond 1.4", 1.45, kvz::kDetPosBits[199], false },
        { "positive infinite", kInf, kvz::kDetPosBits[199], false },
        { "not a number", kNaN, 0.0f, false },
        { "negative not a number", -kNaN, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        kvz::Engine e;
        e.reset();
        e.useExternalDetector = true;
        const double coefficient = c.attack ? e.attackCoef : e.releaseCoef;
        const double in = 0.0;
        const double detector = c.detector;
        double outL, outR;
        e.process (&in, &in, &outL, &outR, 1, &detector, &detector);
        // One smoothing step from a zero envelope, which leaves the level times (1 - coefficient).
        // NaN reads as level 0, so the envelope stays at 0.
        EXPECT_DOUBLE_EQ (e.envelope, (0.0 - c.expectedLevel) * coefficient + c.expectedLevel);
        EXPECT_TRUE (std::isfinite (outL));
    }
}

TEST (SquashStageDetector, JustBelowTheTopInterpolatesInside)
{
    kvz::Engine e;
    e.reset();
    e.useExternalDetector = true;
    const double in = 0.0;
    const double detector = -1.39;
    double outL, outR;
    const double coefficient = e.attackCoef;
    e.process (&in, &in, &outL, &outR, 1, &detector, &detector);
    // Undoes the single smoothing step from zero to recover the level read from the table.
    const double level = e.envelope / (1.0 - coefficient);
    EXPECT_GT (level, kvz::kDetNegBits[197]);
    EXPECT_LT (level, kvz::kDetNegBits[199]);
}

TEST (SquashStageDetector, NullDetectorSignalsCountAsSilence)
{
    struct Case
    {
        const char* name;
        bool left, right;
    };
    const Case cases[] = {
        { "both missing", false, false },
        { "right missing", true, false },
        { "left missing", false, true },
    };

    const auto in = noise (96, 0.5, 3);
    const auto detector = noise (96, 2.0, 4);
    const std::vector<double> zeros (96, 0.0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto withNull = megaphoneStage();
        auto withZeros = megaphoneStage();
        withNull.useExternalDetector = withZeros.useExternalDetector = true;
        // A threshold knob of 0.5 is -48 dB, low enough for the envelope to cause compression, so
        // a difference in detector handling can reach the output.
        withNull.threshold = withZeros.threshold = 0.5;

        std::vector<double> a (96), b (96), x (96), y (96);
        withNull.process (in.data(), in.data(), a.data(), b.data(), 96, c.left ? detector.data() : nullptr,
                          c.right ? detector.data() : nullptr);
        withZeros.process (in.data(), in.data(), x.data(), y.data(), 96, c.left ? detector.data() : zeros.data(),
                           c.right ? detector.data() : zeros.data());

        EXPECT_EQ (withNull.envelope, withZeros.envelope);
        EXPECT_EQ (a, x);
        if (! c.left && ! c.right)
        {
            EXPECT_EQ (withNull.envelope, 0.0);
        }
    }
}

// The knobs take hold one sample late: process works out the gain from the ratio and threshold
// already in force, then leaves the new ones for the next sample.
TEST (SquashStageReset, FirstSampleUsesTenToOneAtZeroDb)
{
    kvz::Engine e;
    e.reset();
    EXPECT_EQ (e.currentRatio, 10.0);
    EXPECT_EQ (e.currentThresholdDb, 0.0);
    EXPECT_EQ (e.kneeFraction, 10.0);
    EXPECT_EQ (e.slope, 0.9);

    // -96 dB at 100:1: any envelope is far above the threshold once the knobs apply.
    e.threshold = 0.0;
    e.ratio = 1.0;
    e.useExternalDetector = true;
    const double in = 0.0;
    const double detector = -1.0;
    double outL, outR;

    e.process (&in, &in, &outL, &outR, 1, &detector, &detector);
    EXPECT_EQ (e.gainReductionDb, 0.0);
    EXPECT_EQ (e.gain, 1.0);
    EXPECT_EQ (e.currentRatio, 100.0);
    EXPECT_EQ (e.currentThresholdDb, -96.0);
    EXPECT_EQ (e.kneeWidth, 24.0);

    e.process (&in, &in, &outL, &outR, 1, &detector, &detector);
    const double levelDb = std::log (std::abs (e.envelope)) * kvz::k20OverLn10;
    ASSERT_GT (levelDb, e.kneeHigh);
    // 100:1 gives a slope of 0.99. For example, a level of -56 dB lies 40 dB above the threshold
    // and would be turned down by 39.6 dB.
    EXPECT_NEAR (e.gainReductionDb, 0.99 * (-96.0 - levelDb), 1e-9);
    EXPECT_NEAR (e.gain, std::pow (10.0, e.gainReductionDb / 20.0), 1e-12);
}

// Switching off bypasses the sound but not the detector and filters, so switching on again does
// not start from stale state.
TEST (SquashStageEnabled, OffCopiesInputsWhileTheStateRuns)
{
    const auto inL = noise (200, 1.5, 5);
    const auto inR = noise (200, 1.5, 6);
    auto on = megaphoneStage();
    auto off = megaphoneStage();
    off.enabled = false;
    run (on, inL, inR);
    const auto out = run (off, inL, inR);

    EXPECT_EQ (out.left, inL);
    EXPECT_EQ (out.right, inR);
    EXPECT_EQ (off.envelope, on.envelope);
    EXPECT_EQ (off.colourLeft.z1, on.colourLeft.z1);
    EXPECT_EQ (off.detectorHighPass.z2, on.detectorHighPass.z2);
    EXPECT_EQ (off.dither, on.dither);
}

TEST (SquashStageEnabled, RunsInPlace)
{
    const auto inL = noise (100, 1.0, 8);
    const auto inR = noise (100, 1.0, 9);
    auto separate = megaphoneStage();
    auto inPlace = megaphoneStage();
    separate.oversample2x = inPlace.oversample2x = true;
    const auto expected = run (separate, inL, inR);

    auto l = inL;
    auto r = inR;
    // One call for 100 samples is set against the helper's blocks of 32, so this also shows that
    // block boundaries leave no trace in the output.
    inPlace.process (l.data(), r.data(), l.data(), r.data(), 100, nullptr, nullptr);
    EXPECT_EQ (l, expected.left);
    EXPECT_EQ (r, expected.right);
}

TEST (SquashStageOversampling, DelaysTheDryPathBy64Samples)
{
    struct Case
    {
        const char* name;
        bool oversample;
        size_t arrival;
    };
    const Case cases[] = { { "plain", false, 10 }, { "oversampled", true, 74 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto e = megaphoneStage();
        e.oversample2x = c.oversample;
        // With the mix at 0 the dry signal is what comes out, so the impulse shows the delay
        // directly: sample 10 moves to 10 + 64 = 74.
        e.mixAmount = 0.0;
        std::vector<double> impulse (200, 0.0);
        impulse[10] = 1.0;
        const auto out = run (e, impulse, impulse);

        for (size_t i = 0; i < out.left.size(); ++i)
            ASSERT_NEAR (out.left[i], i == c.arrival ? 1.0 : 0.0, 1e-14) << "sample " << i;
    }
}

TEST (SquashStageOversampling, WetPathLinesUpWithTheDryDelay)
{
    const auto in = sine (2000, 300.0, 0.05);
    auto plain = megaphoneStage();
    auto oversampled = megaphoneStage();
    oversampled.oversample2x = true;
    const auto expected = run (plain, in, in);
    const auto out = run (oversampled, in, in);

    // The first 500 samples are skipped while the filters settle, and the bound keeps i + 64
    // inside out. The input amplitude of 0.05 has a fifth power near 3e-7, so saturation adds
    // little that oversampling could change.
    for (size_t i = 500; i + 64 < in.size(); ++i)
        ASSERT_NEAR (out.left[i + 64], expected.left[i], 2e-6) << "sample " << i;
}

TEST (SquashStageHalfband, TapsComeFromTheKaiserDesign)
{
    struct Case
    {
        int distance;
        double tap;
    };
    const Case cases[] = { { 1, 0.317956 }, { 3, -0.105047 }, { 5, 0.061915 },
                           { 7, -0.043056 }, { 61, 0.000012 }, { 63, -0.000005 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.distance);
        // Stored taps are two places apart, counted from the outer edge: distance 63 is index 0
        // and distance 1 is index 31. Index 32 holds the centre.
        EXPECT_EQ (kvz::kHalfbandEdge[static_cast<size_t> ((63 - c.distance) / 2)], c.tap);
    }
    EXPECT_EQ (kvz::kHalfbandEdge[32], 0.5);

    double sum = kvz::kHalfbandEdge[32];
    for (size_t i = 0; i < 32; ++i)
    {
        SCOPED_TRACE (i);
        const double tap = kvz::kHalfbandEdge[i];
        const int distance = 63 - 2 * static_cast<int> (i);
        EXPECT_EQ (tap, std::round (tap * 1e6) / 1e6);
        // Signs alternate as the distance grows: 1 / 2 is 0, so positive; 3 / 2 is 1, so negative.
        EXPECT_EQ (tap > 0.0, (distance / 2) % 2 == 0);
        // An edge tap occurs on both sides of the centre, so it counts twice; a total near 1 means
        // a constant signal passes at unit gain.
        sum += 2.0 * tap;
    }
    EXPECT_NEAR (sum, 1.0, 1e-5);
}

TEST (SquashStageHalfband, ResetLaysTheTapsOutSymmetrically)
{
    kvz::Engine e;
    e.reset();
    for (const auto* f : { &e.upLeft, &e.upRight, &e.downLeft, &e.downRight })
    {
        EXPECT_EQ (f->coefficients[63], 0.5);
        EXPECT_EQ (f->coefficients[62], kvz::kHalfbandEdge[31]);
        EXPECT_EQ (f->coefficients[0], kvz::kHalfbandEdge[0]);
        EXPECT_EQ (f->coefficients[126], kvz::kHalfbandEdge[0]);
        for (int k = 0; k < 63; ++k)
            EXPECT_EQ (f->coefficients[k], f->coefficients[126 - k]);
        // In a half-band filter the taps an even distance from the centre are zero, which is why
        // the table has no entries for them.
        for (int k = 2; k < 63; k += 2)
            EXPECT_EQ (f->coefficients[63 - k], 0.0);
        EXPECT_EQ (f->dither, kvz::kFirDither);
    }
}

TEST (SquashStageRobustness, NonFiniteInputsStayInsideTheBuffers)
{
    struct Case
    {
        const char* name;
        double value;
        bool oversample;
        bool external;
    };
    const Case cases[] = {
        { "not a number", kNaN, false, false },
        { "positive infinity", kInf, false, false },
        { "negative infinity", -kInf, false, false },
        { "beyond single precision", 1e300, false, false },
        { "not a number, oversampled", kNaN, true, false },
        { "infinity, oversampled", kInf, true, false },
        { "not a number, external detector", kNaN, false, true },
        { "infinity, external detector", -kInf, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto e = megaphoneStage();
        e.oversample2x = c.oversample;
        e.useExternalDetector = c.external;
        auto in = sine (300, 440.0, 0.5);
        // Bad values land on samples 40, 90 and so on to 290, with ordinary sine between and after
        // them, so the final checks read state that had to carry on past them.
        for (size_t i = 40; i < in.size(); i += 50)
            in[i] = c.value;
        const double canary = 12345.0;
        // One extra element per channel holds a marker that a write just past the end would
        // change.
        std::vector<double> outL (in.size() + 1, canary), outR (in.size() + 1, canary);

        e.process (in.data(), in.data(), outL.data(), outR.data(), static_cast<int> (in.size()), in.data(),
                   in.data());

        EXPECT_EQ (outL.back(), canary);
        EXPECT_EQ (outR.back(), canary);
        EXPECT_TRUE (std::isfinite (e.envelope));
        EXPECT_LE (std::abs (e.envelope), 0.117550269);
        // A NaN would fail this comparison too, so it also shows that the reduction is a number.
        EXPECT_LE (e.gainReductionDb, 0.0);
    }
}

} // namespace
