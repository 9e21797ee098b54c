/*
 * A stereo compressor with saturation, worked in doubles one sample at a time. Each channel is
 * dithered, band-passed and saturated; the average of the two, or an external detector, drives one
 * envelope, whose level sets a single gain for both sides. That gain scales a second saturation,
 * which is then blended with the dry input. Engine::reset must run first, since it loads the
 * half-band taps and the starting envelope coefficients. Settings are read at the start of
 * process, while filter and envelope state carries over between calls.
 */
#include "engine/SquashStage.h"

#include "engine/SquashTables.h"

#include <cmath>

namespace kvz
{

namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kDetectorScale = 142.14300537109375;
constexpr int kLastDetectorEntry = 199;
constexpr int kHalfbandCentre = 63;

// Rounds to float precision and back, so the stages after it see single-precision values.
double toSingle (double v) noexcept
{
    return static_cast<double> (static_cast<float> (v));
}

// Adds fifth- and sixth-power terms, which hardly touch small signals. The sixth power is positive
// for both signs, so positive and negative peaks are shaped differently.
double sat (double v) noexcept
{
    const double v2 = v * v;
    const double v4 = v2 * v2;
    return v + kSatCoef * (v4 * v + v4 * v2);
}

// normalisedFrequency is a fraction of the sample rate and must stay below 0.5, where the tangent
// blows up. z1 and z2 are left alone, so a running filter can be retuned.
void makeHighPass (Biquad& f, double normalisedFrequency, double q) noexcept
{
    f.kind = 1;
    f.frequency = normalisedFrequency;
    f.q = q;
    const double k = std::tan (kPi * normalisedFrequency);
    const double norm = 1.0 / (1.0 + k / q + k * k);
    f.a0 = norm;
    f.a1 = -2.0 * norm;
    f.a2 = norm;
    f.b1 = 2.0 * (k * k - 1.0) * norm;
    f.b2 = (1.0 - k / q + k * k) * norm;
}

void makeBandPass (Biquad& f, double normalisedFrequency, double q) noexcept
{
    f.kind = 2;
    f.frequency = normalisedFrequency;
    f.q = q;
    const double k = std::tan (kPi * normalisedFrequency);
    const double norm = 1.0 / (1.0 + k / q + k * k);
    // Scaled for unity gain at the centre; with a1 = 0 and a2 = -a0 the response is zero at DC and
    // at half the sample rate.
    f.a0 = k / q * norm;
    f.a1 = 0.0;
    f.a2 = -f.a0;
    f.b1 = 2.0 * (k * k - 1.0) * norm;
    f.b2 = (1.0 - k / q + k * k) * norm;
}

// Signed detector level: negative for positive samples, positive for negative ones.
double detectorLevel (double h) noexcept
{
    const auto& table = std::signbit (h) ? kDetNegBits : kDetPosBits;
    const double z = std::abs (toSingle (h)) * kDetectorScale;

    // Tested first, because a NaN would also pass the negated comparison below and land on the
    // last entry.
    if (std::isnan (z))
        return table[0];
    // From about |h| = 1.4 (199 / 142.143) the level stays at the last entry, which also keeps k +
    // 1 inside the table.
    if (! (z < static_cast<double> (kLastDetectorEntry)))
        return table[kLastDetectorEntry];

    const int k = static_cast<int> (z);
    // For |h| = 0.5, z is 71.07, so the result is about 0.93 of entry 71 plus 0.07 of entry 72.
    const double fraction = z - k;
    return (1.0 - fraction) * table[static_cast<size_t> (k)] + fraction * table[static_cast<size_t> (k + 1)];
}

// Per-sample factor that leaves 1% of a step after ms milliseconds: 10 ms at 48 kHz is 480
// samples, so 0.01^(1/480) = 0.99045.
double coefficientForMs (double ms, double sampleRate) noexcept
{
    return std::pow (0.01, 1.0 / (ms * sampleRate * 0.001));
}

// The knee widens as the threshold drops: -15 dB with a fraction of 0.25 gives 3.75 dB, from
// -16.875 to -13.125. A 0 dB threshold gives no width and so a hard knee.
void deriveKnee (Engine& e) noexcept
{
    e.kneeWidth = -e.currentThresholdDb * e.kneeFraction;
    e.kneeLow = e.currentThresholdDb - e.kneeWidth * 0.5;
    e.kneeHigh = e.currentThresholdDb + e.kneeWidth * 0.5;
    e.slope = 1.0 - 1.0 / e.currentRatio;
}

// Returns decibels, zero or below. With a -15 dB threshold, 4:1 and a 3.75 dB knee, a level of -15
// gives -0.35 and -5 gives -7.5. The curve inside the knee meets the straight line at kneeHigh, so
// there is no jump.
double gainReductionFor (const Engine& e, double levelDb) noexcept
{
    if (e.kneeWidth > 0.0 && e.kneeLow < levelDb && levelDb < e.kneeHigh)
        return e.slope * ((levelDb - e.kneeLow) / e.kneeWidth * 0.5) * (e.kneeLow - levelDb);

    const double gr = e.slope * (e.currentThresholdDb - levelDb);
    // Silence arrives as minus infinity and ends here as 0, as does a NaN, because the comparison
    // is false.
    return gr < 0.0 ? gr : 0.0;
}

void takeOverKnobs (Engine& e, double ratioTarget, double thresholdTargetDb) noexcept
{
    if (ratioTarget != e.currentRatio)
    {
        e.currentRatio = ratioTarget;
        deriveKnee (e);
    }
    if (thresholdTargetDb != e.currentThresholdDb)
    {
        e.currentThresholdDb = thresholdTargetDb;
        deriveKnee (e);
    }
    if (e.kneeFraction != 0.25)
    {
        e.kneeFraction = 0.25;
        deriveKnee (e);
    }
}

// One input sample at twice the rate: the real sample, then a zero; the decimated result is the first pass's.
void saturateOversampled (Engine& e, double sL, double sR, double& wL, double& wR) noexcept
{
    // The inserted zero halves the average level, which the factor 2.0 makes up after the
    // saturation. The second pass's output is dropped, but it must still run to keep the filters'
    // history complete.
    for (int pass = 0; pass < 2; ++pass)
    {
        const double uL = e.upLeft.process (pass == 0 ? sL : 0.0);
        const double uR = e.upRight.process (pass == 0 ? sR : 0.0);
        const double outL = e.downLeft.process (2.0 * e.gain * sat (uL));
        const double outR = e.downRight.process (2.0 * e.gain * sat (uR));

        e.upLeft.advance();
        e.upRight.advance();
        e.downLeft.advance();
        e.downRight.advance();

        if (pass == 0)
        {
            wL = outL;
            wR = outR;
        }
    }
}

} // namespace

double Biquad::process (double in) noexcept
{
    const double out = in * a0 + z1;
    // z1 needs the old z2, so these two updates cannot be swapped.
    z1 = in * a1 + z2 - b1 * out;
    z2 = in * a2 - b2 * out;
    return out;
}

void Halfband::reset() noexcept
{
    for (auto& c : coefficients)
        c = 0.0;

    coefficients[kHalfbandCentre] = 0.5;

    // The table runs from the outer edge inwards: m = 0 puts entry 31 at taps 62 and 64, m = 31
    // puts entry 0 at taps 0 and 126. The other taps, except the centre, stay zero.
    for (int m = 0; m < 32; ++m)
    {
        const double tap = kHalfbandEdge[static_cast<size_t> (31 - m)];
        coefficients[kHalfbandCentre - (2 * m + 1)] = tap;
        coefficients[kHalfbandCentre + (2 * m + 1)] = tap;
    }

    for (auto& d : delay)
        d = 0.0;

    writeIndex = 0;
    previousOutput = 0.0;
    dither = kFirDither;
}

// Returns the sum from the call before, which adds one sample of delay. It does not move the write
// index, so a single advance must follow each call.
double Halfband::process (double in) noexcept
{
    delay[writeIndex] = in - dither;
    dither = -dither;

    // The line read backwards from the write index, split where it wraps instead of a modulo per tap.
    double sum = 0.0;
    // With writeIndex at 2, taps 0 to 2 read slots 2, 1 and 0, and tap 3 goes on from the last
    // slot.
    for (int k = 0; k <= writeIndex; ++k)
        sum += coefficients[k] * delay[writeIndex - k];
    for (int k = writeIndex + 1; k < kTaps; ++k)
        sum += coefficients[k] * delay[writeIndex - k + kTaps];

    const double out = previousOutput - dither;
    previousOutput = sum;
    return out;
}

void Halfband::advance() noexcept
{
    writeIndex = writeIndex == kTaps - 1 ? 0 : writeIndex + 1;
}

void DryDelay::reset() noexcept
{
    for (auto& v : values)
        v = 0.0;

    index = 0;
}

double DryDelay::process (double in) noexcept
{
    const int j = index >= kLength ? 0 : index;
    // Read before it is overwritten, so a sample comes back exactly kLength calls later.
    const double out = values[j];
    values[j] = gain * in;
    index = j + 1;
    return out;
}

// Clears the signal history and leaves the settings alone. sampleRate must be set beforehand, as
// the 10 ms and 100 ms starting coefficients depend on it.
void Engine::reset() noexcept
{
    detectorHighPass.z1 = detectorHighPass.z2 = 0.0;
    colourLeft.z1 = colourLeft.z2 = 0.0;
    colourRight.z1 = colourRight.z2 = 0.0;
    envelope = 0.0;

    attackCoef = std::pow (0.01, 1.0 / (sampleRate * 10.0 * 0.001));
    releaseCoef = std::pow (0.01, 1.0 / (sampleRate * 100.0 * 0.001));

    // Deliberately off the knob values: the first sample re-derives the knee from them.
    currentRatio = 10.0;
    currentThresholdDb = 0.0;
    kneeFraction = 10.0;
    kneeWidth = -0.0;
    kneeLow = 0.0;
    kneeHigh = 0.0;
    slope = 0.9;

    upLeft.reset();
    upRight.reset();
    downLeft.reset();
    downRight.reset();

    dryDelayLeft.reset();
    dryDelayRight.reset();

    dither = kDither;
    gain = 1.0;
}

void Engine::process (const double* inL, const double* inR, double* outL, double* outR, int n,
                      const double* detectorL, const double* detectorR) noexcept
{
    // hpf from 0 to 1 moves the detector's corner from 20 to 500 Hz.
    makeHighPass (detectorHighPass, (480.0 * hpf + 20.0) / sampleRate, kHpfQ);
    makeBandPass (colourLeft, 500.0 / sampleRate, kColorQ);
    makeBandPass (colourRight, 500.0 / sampleRate, kColorQ);

    // threshold from 0 to 1 spans -96 to 0 dB.
    const double thresholdTargetDb = ((4.0 * threshold - 1.0) + 1.0) * 0.25 * 96.0 - 96.0;
    const double ratioSquared = ratio * ratio;
    // The fourth power leaves most of the range to low ratios: 0 gives 1:1, 0.5 about 7.2:1 and 1
    // gives 100:1.
    const double ratioTarget = (ratioSquared * ratioSquared) * 99.0 + 1.0;
    // outputLevel runs from -20 to +20 dB, with 0.5 at unity.
    const double outputGain = std::pow (10.0, (40.0 * outputLevel - 20.0) / 20.0);

    for (int i = 0; i < n; ++i)
    {
        const double inputL = inL[i];
        const double inputR = inR[i];

        // The offset changes sign each sample. It is subtracted here, and subtracting the flipped
        // value at the output adds it back.
        const double d = dither;
        dither = -d;

        const double xL = toSingle (inputL - d);
        const double xR = toSingle (inputR - d);
        const double sL = sat (toSingle (colourLeft.process (xL)));
        const double sR = sat (toSingle (colourRight.process (xR)));

        double m = (sR + sL) * 0.5;
        if (useExternalDetector)
        {
            // A missing detector channel counts as silence.
            const double dR = detectorR != nullptr ? detectorR[i] : 0.0;
            const double dL = detectorL != nullptr ? detectorL[i] : 0.0;
            m = (dR + dL) * 0.5;
        }

        const double level = detectorLevel (detectorHighPass.process (toSingle (m)));
        // One-pole smoothing towards level: from 0 towards 1 with a coefficient of 0.99 the
        // envelope moves to 0.01. The level is signed, so the sign is dropped later, when it is
        // turned into decibels.
        envelope = (envelope - level) * (level > envelope ? attackCoef : releaseCoef) + level;

        const double levelDb = std::log (std::abs (envelope)) * k20OverLn10;
        slope = 1.0 - 1.0 / currentRatio;
        const double gr = gainReductionFor (*this, levelDb);
        gainReductionDb = gr;

        // Heavier reduction slows both times for the next sample: at 0 dB they are 15 and 40 ms,
        // at -5 dB 75 and 200 ms.
        attackCoef = coefficientForMs (15.0 - 12.0 * gr, sampleRate);
        releaseCoef = coefficientForMs (40.0 - 32.0 * gr, sampleRate);

        // Runs after the reduction is worked out, so a changed threshold or ratio takes effect
        // from the next sample.
        takeOverKnobs (*this, ratioTarget, thresholdTargetDb);
        gain = std::exp (gr * kLn10Over20);

        double wL, wR, dryL, dryR;
        if (oversample2x)
        {
            saturateOversampled (*this, sL, sR, wL, wR);
            // The half-band filters delay the wet signal, so the dry one goes through a delay line
            // in this branch too.
            dryL = dryDelayLeft.process (inputL);
            dryR = dryDelayRight.process (inputR);
        }
        else
        {
            wL = gain * sat (sL);
            wR = gain * sat (sR);
            dryL = inputL;
            dryR = inputR;
        }

        // When disabled, the input passes unchanged, yet the envelope and filters above have still
        // run and stay current for re-enabling.
        if (enabled)
        {
            outL[i] = dryL * (1.0 - mixAmount) + wL * outputGain * mixAmount - dither;
            outR[i] = dryR * (1.0 - mixAmount) + wR * outputGain * mixAmount - dither;
        }
        else
        {
            outL[i] = inputL;
            outR[i] = inputR;
        }
    }
}

} // namespace kvz
