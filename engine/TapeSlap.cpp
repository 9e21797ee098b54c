/*
 * Runs a stereo echo on two circular lines whose heads travel downwards. Each call derives speed,
 * gains and filter coefficients from the parameters once, then makes a tape step on every
 * cycleEnd-th sample. In a step the head moves, the cells it passed receive a ramp towards the
 * filtered sum of input and feedback, and the cell it lands on, written about a lap earlier, is
 * filtered into the echo. Between steps the echo is interpolated and smoothed before it joins the
 * dry signal. Lines, filter states, sweeps and the cycle counter carry over from one block to the
 * next.
 */
#include "engine/TapeSlap.h"

#include "engine/EffectRegistry.h"
#include "engine/Hosted.h"
#include "engine/PortNoise.h"

#include <algorithm>
#include <cmath>

namespace quorvane::fxports::fx_TapeSlap
{

namespace
{
constexpr int kParameterCount = 6;
constexpr const char* kNames[kParameterCount] = { "Time", "Regen", "Freq", "Reso", "Flutter", "Dry/Wet" };
constexpr double kTape = TapeSlap::kTapeLength;
constexpr double kTwoPi = 6.283185307179586;

bool known (int index) noexcept
{
    return index >= 0 && index < kParameterCount;
}

// Gives the number of samples per tape step, from 1 to 4: 48000 Hz gives floor(1.09) = 1, 96000 Hz
// floor(2.18) = 2 and 192000 Hz floor(4.35) = 4. The upper limit matches the cases in placePoints
// and the eight slots of a ramp.
int cycleEndFor (float sampleRate) noexcept
{
    const double steps = std::floor (static_cast<double> (sampleRate) * 2.2675736961451248e-05);
    if (steps >= 4.0)
        return 4;
    return steps >= 2.0 ? static_cast<int> (steps) : 1;
}

// Band-pass coefficients from K = tan(pi * f). The previous input's coefficient is zero and has no
// field; a2 = -a0 cancels DC. The state is left alone, so a running signal continues through a
// parameter change.
template <typename Filter>
void setBandPass (Filter& filter, double K, double q) noexcept
{
    const double n = 1.0 / (K / q + 1.0 + K * K);
    filter.a0 = (K / q) * n;
    filter.a2 = -filter.a0;
    filter.b1 = ((K * K - 1.0) + (K * K - 1.0)) * n;
    filter.b2 = ((1.0 - K / q) + K * K) * n;
}

template <typename Filter>
double runBandPass (Filter& filter, double x) noexcept
{
    // s1 takes the old s2, so it has to be updated before s2 is overwritten.
    const double v = filter.a0 * x + filter.s1;
    filter.s1 = filter.s2 - v * filter.b1;
    filter.s2 = x * filter.a2 - v * filter.b2;
    return v;
}

// With no vibrato depth every finite phase gives the base speed exactly, so its sine is not needed.
double vibrato (double sweep, double depth) noexcept
{
    return depth == 0.0 && std::isfinite (sweep) ? 0.0 : std::sin (sweep);
}

// The phase grows with the square of the input, so louder material flutters faster and silence
// almost stops it. An input of 1.0 adds 0.05 radians per tape step, about 126 steps per turn.
void advanceSweep (double& sweep, double x) noexcept
{
    sweep += (x * 0.05) * x;
    if (sweep > kTwoPi)
        sweep -= kTwoPi;
}

// Spreads the move from the previous echo value p to the new one, o, over the samples of a cycle.
// With cycleEnd 4, p = 0 and o = 1 the slots become 0, 0.25, 0.5, 0.75 and 1. The last slot is not
// played in this cycle; it is kept as the next cycle's p.
void placePoints (double* ramp, double o, int cycleEnd) noexcept
{
    switch (cycleEnd)
    {
        case 1:
            ramp[0] = o;
            break;
        case 2:
            // The old end point has to be saved into slot 0 before slot 2 is overwritten.
            ramp[0] = ramp[2];
            ramp[1] = (ramp[2] + o) * 0.5;
            ramp[2] = o;
            break;
        case 3:
        {
            const double p = ramp[3];
            ramp[0] = p;
            ramp[1] = ((p + p) + o) / 3.0;
            ramp[2] = ((p + o) + o) / 3.0;
            ramp[3] = o;
            break;
        }
        default:
        {
            const double p = ramp[4];
            ramp[0] = p;
            // The midpoint comes first because both quarter points are averaged from it.
            ramp[2] = (o + p) * 0.5;
            ramp[1] = (p + ramp[2]) * 0.5;
            ramp[3] = (ramp[2] + o) * 0.5;
            ramp[4] = o;
            break;
        }
    }
}

// Chains cycleEnd - 1 two-point averages, each keeping its previous input in one of the slots 5 to
// 7, clear of the interpolation points in 0 to 4. With cycleEnd 1 the loop does not run and the
// value passes unchanged.
double smooth (double* ramp, double e, int cycleEnd) noexcept
{
    for (int k = 3 + cycleEnd; k >= 5; --k)
    {
        const double averaged = (e + ramp[k]) * 0.5;
        ramp[k] = e;
        e = averaged;
    }
    return e;
}
} // namespace

double wrapOnTape (double position) noexcept
{
    if (position >= 0.0 && position < kTape)
        return position;
    // One addition covers a head that has just passed zero: -16 becomes 88184. Larger distances
    // take the fmod path, whose remainder keeps the sign of the position and so needs the length
    // added when negative.
    if (position < 0.0 && position >= -kTape)
        position += kTape;
    else if (std::isfinite (position))
        position = std::fmod (position, kTape) + (position < 0.0 ? kTape : 0.0);
    else
        return 0.0;
    // A tiny negative position plus the tape length can round up to the length itself.
    return position < kTape ? position : std::nextafter (kTape, 0.0);
}

TapeSlap::TapeSlap (PortHostCallback) : PortOperations (kParameterCount)
{
    noiseL = detail::drawNoiseSeed();
    noiseR = detail::drawNoiseSeed();
}

TapeSlap::Block TapeSlap::setUpBlock (int frames) noexcept
{
    Block block {};
    block.cycleEnd = cycleEndFor (sampleRate);
    // run compares the counter with cycleEnd by equality, so a counter left from a higher sample
    // rate would run past a smaller cycleEnd and index beyond the ramp.
    if (cycle >= block.cycleEnd)
        cycle = block.cycleEnd - 1;

    // Time 0 gives speed 1 and a lap of 88200 tape steps; Time 1 gives speed 26 and a lap of about
    // 3392. More Time therefore means a shorter echo.
    const double speed = std::pow (static_cast<double> (paramTime), 4) * 25.0 + 1.0;
    const double f = std::pow (static_cast<double> (paramFreq), 3) * 0.4 + 0.0001;
    const double r = paramReso;
    // The offset keeps q above zero, since setBandPass divides by it.
    const double q = r * r + 0.01;
    const double K = std::tan (f * 3.141592653589793);
    for (Channel* channel : { &left, &right })
    {
        setBandPass (channel->regenFilter, K, q);
        setBandPass (channel->outFilter, K, q * 1.618033988749895);
    }
    const double flutter5 = std::pow (static_cast<double> (paramFlutter), 5);
    if (frames <= 0)
        return block;

    const double p = paramRegen;
    const double d = paramDryWet;
    const double twiceD = d + d;
    block.speed = speed;
    block.flutter = (f * 0.09 + 0.025) * (flutter5 * speed);
    block.feedback = p * p;
    // Both gains are 1 at the centre and only one falls to either side: Dry/Wet 0.25 gives echo
    // 0.5 and dry 1, while 0.75 gives echo 1 and dry 0.5.
    block.echoGain = std::clamp (twiceD, 0.0, 1.0);
    block.dryGain = std::clamp (2.0 - twiceD, 0.0, 1.0);
    return block;
}

TapeSlap::TapeWrite TapeSlap::moveHead (Channel& channel, double x, double s, const Block& block) noexcept
{
    const int i = static_cast<int> (std::floor (channel.position));
    // The feedback is the unfiltered cell the head landed on in the previous step, so it must be
    // read before the store to line[i] below replaces it.
    const double u = x + channel.line[i] * block.feedback;
    const double v = runBandPass (channel.regenFilter, u);
    // s + 1 lies between 0 and 2, so flutter can only speed the head up, never below the base
    // speed.
    const double speed = block.speed + block.flutter * (s + 1.0);

    channel.position = wrapOnTape (channel.position - speed);

    const int head = static_cast<int> (std::floor (channel.position));
    // When the head stays within its cell the ramp has no cells to write, and this store alone
    // updates the line.
    channel.line[i] = channel.lastWritten;

    TapeWrite write { channel.line, i, 0, channel.lastWritten, 0.0, head, v };
    if (head != i)
    {
        // Counts the cells from i down to, but excluding, the new head, across the seam if needed:
        // i = 10 and head = 88184 give 10 - 88184 + 88200 = 26.
        write.cells = i > head ? i - head : i - head + kTapeLength;
        write.step = (v - channel.lastWritten) / speed;
    }
    return write;
}

// Both channels' ramps side by side: each is a chain of additions, and two chains overlap. Kept in
// locals, as the line's stores could otherwise alias the ramp's own fields.
void TapeSlap::writeRamps (const TapeWrite& a, const TapeWrite& b) noexcept
{
    double* const lineA = a.line;
    double* const lineB = b.line;
    int cellA = a.cell, cellB = b.cell;
    double valueA = a.value, valueB = b.value;
    const double stepA = a.step, stepB = b.step;
    const auto previous = [] (int cell) noexcept { return cell == 0 ? kTapeLength - 1 : cell - 1; };

    // Flutter and fractional positions can make the counts differ. With 26 and 28 cells, 26 are
    // written together and the last loop adds the other two.
    const int both = std::min (a.cells, b.cells);
    for (int k = 0; k < both; ++k)
    {
        lineA[cellA] = valueA;
        valueA = valueA + stepA;
        cellA = previous (cellA);
        lineB[cellB] = valueB;
        valueB = valueB + stepB;
        cellB = previous (cellB);
    }
    for (int k = both; k < a.cells; ++k)
    {
        lineA[cellA] = valueA;
        valueA = valueA + stepA;
        cellA = previous (cellA);
    }
    for (int k = both; k < b.cells; ++k)
    {
        lineB[cellB] = valueB;
        valueB = valueB + stepB;
        cellB = previous (cellB);
    }
}

double TapeSlap::readHead (Channel& channel, const TapeWrite& write) noexcept
{
    // The next ramp starts exactly at this target, even if rounding to whole cells made the
    // current one stop slightly short of it or beyond.
    channel.lastWritten = write.target;
    return runBandPass (channel.outFilter, channel.line[write.head]);
}

template <typename Sample>
void TapeSlap::run (Sample** inputs, Sample** outputs, int frames) noexcept
{
    const Block block = setUpBlock (frames);

    const auto guard = [] (Sample sample, std::uint32_t noise) noexcept
    {
        const double x = static_cast<double> (sample);
        return std::fabs (x) < detail::kTinyInput ? static_cast<double> (noise) * detail::kTinyNoiseScale : x;
    };
    const auto mix = [&block] (double e, double x) noexcept
    {
        const double echo = block.echoGain < 1.0 ? e * block.echoGain : e;
        const double dry = block.dryGain < 1.0 ? x * block.dryGain : x;
        return echo + dry;
    };

    for (int frame = 0; frame < frames; ++frame)
    {
        // Both inputs are read before either output is written, so the buffers may be shared, even
        // with the channels crossed.
        const double xL = guard (inputs[0][frame], noiseL);
        const double xR = guard (inputs[1][frame], noiseR);

        // Only the sample that completes a cycle reaches the tape; at 96000 Hz that is every
        // second one. The dry path uses them all.
        cycle = cycle + 1;
        if (cycle == block.cycleEnd)
        {
            // The sines are taken before the sweeps advance, so the current input affects the
            // speed only from the next tape step on.
            const double sL = vibrato (left.sweep, block.flutter);
            const double sR = vibrato (right.sweep, block.flutter);
            advanceSweep (left.sweep, xL);
            advanceSweep (right.sweep, xR);
            auto writeL = moveHead (left, xL, sL, block);
            auto writeR = moveHead (right, xR, sR, block);
            writeRamps (writeL, writeR);
            const double oL = readHead (left, writeL);
            const double oR = readHead (right, writeR);
            placePoints (left.ramp, oL, block.cycleEnd);
            placePoints (right.ramp, oR, block.cycleEnd);
            cycle = 0;
        }

        const double outL = mix (smooth (left.ramp, left.ramp[cycle], block.cycleEnd), xL);
        const double outR = mix (smooth (right.ramp, right.ramp[cycle], block.cycleEnd), xR);

        outputs[0][frame] = detail::deliver<Sample> (outL, noiseL);
        outputs[1][frame] = detail::deliver<Sample> (outR, noiseR);
    }
}

void TapeSlap::processReplacing (float** inputs, float** outputs, int frames) noexcept
{
    run (inputs, outputs, frames);
}

void TapeSlap::processDoubleReplacing (double** inputs, double** outputs, int frames) noexcept
{
    run (inputs, outputs, frames);
}

// A new value is picked up by setUpBlock at the next process call, not in the middle of a block.
// Unknown indices are ignored.
void TapeSlap::setParameter (int index, float value) noexcept
{
    switch (index)
    {
        case 0: paramTime = value; break;
        case 1: paramRegen = value; break;
        case 2: paramFreq = value; break;
        case 3: paramReso = value; break;
        case 4: paramFlutter = value; break;
        case 5: paramDryWet = value; break;
        default: break;
    }
}

float TapeSlap::getParameter (int index) noexcept
{
    switch (index)
    {
        case 0: return paramTime;
        case 1: return paramRegen;
        case 2: return paramFreq;
        case 3: return paramReso;
        case 4: return paramFlutter;
        case 5: return paramDryWet;
        default: return 0.0f;
    }
}

// For an unknown index the caller's buffer is left untouched.
void TapeSlap::getParameterName (int index, char* text)
{
    if (known (index))
        detail::writeText (text, kNames[index], detail::kParameterTextLength);
}

void TapeSlap::getParameterDisplay (int index, char* text)
{
    if (known (index))
        detail::writeDisplay (text, getParameter (index));
}

void TapeSlap::getParameterLabel (int index, char* text)
{
    if (known (index))
        detail::writeText (text, "", detail::kParameterTextLength);
}

std::unique_ptr<TapeSlap> createEffectInstance (PortHostCallback callback)
{
    return std::make_unique<TapeSlap> (callback);
}

} // namespace quorvane::fxports::fx_TapeSlap

namespace quorvane::fxports::detail
{
bool register_TapeSlap()
{
    return registerEffect (fx_TapeSlap::TapeSlap::kEffectName,
                           [] (std::uint64_t seed) -> std::unique_ptr<Effect>
                           { return std::make_unique<Hosted<fx_TapeSlap::TapeSlap>> (seed); });
}
} // namespace quorvane::fxports::detail
