/*
 * Runs host audio through a fixed effect chain in steps of at most 32 samples. prepare sizes the
 * buffers, creates the two port effects and ends in reset; until it has run, process leaves the
 * audio untouched. process sets the smoother targets once per call, copies the input aside, and
 * processChunk takes the stages in order over the shared wetBuffer. The dry copy, taken after the
 * input gain, feeds the mix, while the unscaled input feeds bypass and the input peaks. Ramps
 * carry on across chunks and calls, so a stage must advance its smoothers by exactly the chunk's
 * length.
 */
#include "engine/MegaphoneEngine.h"

#include "engine/AtomicPeak.h"
#include "engine/ControlTargets.h"
#include "engine/SmoothedTarget.h"

#include <algorithm>
#include <cmath>

namespace clx
{

namespace
{

// 1/sqrt(2), which gives a second-order section its flattest passband, with no bump at the corner.
constexpr float kResonance = 0.70710677f;
constexpr float kHonkQ = 2.5f;
// About +1.4 dB, applied to the wet path before the blend so that the dry signal keeps its level.
constexpr float kWetLift = 1.178f;
// -1 dBFS as a linear value: 10^(-1/20) = 0.8913.
constexpr float kClip = 0.8912509f;

// Jumps to the target when snapping; otherwise rampTo starts a ramp unless that target is already
// being approached.
template <typename Smoothed>
void apply (Smoothed& value, float target, bool snap) noexcept
{
    if (snap)
        value.setCurrentAndTargetValue (target);
    else
        rampTo (value, target);
}

// Largest absolute sample. A NaN compares false inside std::max, so it leaves the running maximum
// as it was.
float magnitude (const float* samples, int count) noexcept
{
    float largest = 0.0f;

    for (int i = 0; i < count; ++i)
        largest = std::max (largest, std::abs (samples[i]));

    return largest;
}

void prepareSvf (juce::dsp::StateVariableTPTFilter<float>& filter, const juce::dsp::ProcessSpec& setup,
                 juce::dsp::StateVariableTPTFilterType type)
{
    filter.prepare (setup);
    filter.setResonance (kResonance);
    filter.setType (type);
}

} // namespace

// Both honk filters share one coefficient object that starts as a second-order pass-through, so
// their state is already sized for the peak filter written into it later.
Engine::Engine()
    : honkCoefficients (new juce::dsp::IIR::Coefficients<float> (1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f))
{
    // The filters are declared before the coefficients they share, so they are pointed at them here.
    for (auto* filter : { &honkLeft, &honkRight })
    {
        filter->coefficients = honkCoefficients;
        filter->reset();
    }
}

Engine::~Engine() = default;

void Engine::prepare (double newSampleRate, int maxBlock)
{
    // A zero, negative or NaN rate falls back to 48 kHz, which keeps the divisions by the rate
    // finite.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    blockSize = maxBlock < 2 ? 1 : maxBlock;
    // Whole multiples of 44.1 kHz, held between 1 and 4: 48000 gives 1, 96000 gives 2 and 192000
    // gives 4.
    rateFactor = (int) std::max (std::min (std::floor (sampleRate / 44100.0), 4.0), 1.0);

    const juce::dsp::ProcessSpec setup { sampleRate, (juce::uint32) blockSize, 2 };
    using SvfType = juce::dsp::StateVariableTPTFilterType;
    prepareSvf (hornHighPass, setup, SvfType::highpass);
    prepareSvf (hornLowPass, setup, SvfType::lowpass);
    prepareSvf (postHighPass, setup, SvfType::highpass);
    prepareSvf (postLowPass, setup, SvfType::lowpass);
    hornFirstOrder.prepare (setup);
    hornFirstOrder.setType (juce::dsp::FirstOrderTPTFilterType::highpass);

    // Created once and kept across later prepare calls; reset brings an existing instance to the
    // new rate.
    if (driveEffect == nullptr)
        driveEffect = quorvane::fxports::create ("Drive", { "ClamorexMegaphone", "drive" });

    if (slapEffect == nullptr)
        slapEffect = quorvane::fxports::create ("TapeSlap", { "ClamorexMegaphone", "slap" });

    for (auto* buffer : { &dryBuffer, &wetBuffer, &inputBuffer })
        buffer->setSize (2, blockSize, false, true);

    for (auto* chunk : { &squashInLeft, &squashInRight, &squashOutLeft, &squashOutRight })
        chunk->assign (kChunk, 0.0);

    limiter.prepare (setup);
    // With a ratio of 1000 the output hardly rises above -1.5 dB, which leaves brief overshoots to
    // the clip in runOutput.
    limiter.setThreshold (-1.5f);
    limiter.setRatio (1000.0f);
    limiter.setAttack (0.001f);
    limiter.setRelease (60.0f);

    for (auto* frequency : { &hpHz, &lpHz, &peakHz })
        frequency->reset (sampleRate, 0.03);

    for (auto* level : { &honkDb, &inGain, &outGain, &mixLevel, &driveControl, &driveGain, &makeup, &slapWet, &slapRegen })
        level->reset (sampleRate, 0.03);

    bypassLevel.reset (sampleRate, 0.02);

    // Must be set before reset, which returns at once while it is false.
    prepared = true;
    reset();
}

void Engine::reset()
{
    if (! prepared)
        return;

    for (auto* filter : { &hornHighPass, &hornLowPass, &postHighPass, &postLowPass })
        filter->reset();

    hornFirstOrder.reset();
    honkLeft.reset();
    honkRight.reset();

    // The rate goes in before the stage's own reset, because the first envelope coefficients are
    // derived from it there.
    squash = kvz::Engine();
    squash.sampleRate = sampleRate;
    squash.reset();
    // By the squash stage's formulas these give a -15 dB threshold (0.84375 * 96 - 96), a 4:1
    // ratio (0.41723^4 * 99 + 1) and +6 dB of output (40 * 0.65 - 20).
    squash.threshold = 0.84375;
    squash.ratio = 0.4172261448611506;
    squash.outputLevel = 0.65;
    squash.hpf = 0.0;
    squash.mixAmount = 1.0;
    squash.useExternalDetector = false;
    squash.enabled = true;
    squash.oversample2x = false;

    driveEffect->setSampleRate (sampleRate);
    driveEffect->reset();
    driveEffect->setParameter (1, 0.0f);
    driveEffect->setParameter (2, 1.0f);
    driveEffect->setParameter (3, 1.0f);

    // Puts the echo about 0.1 s behind the voice at every rate the tape speed allows.
    const double speedShare = (rateFactor * 88200.0 / (sampleRate * 0.1) - 1.0) / 25.0;
    // At 48 kHz the share is (88200 / 4800 - 1) / 25 = 0.695, and time is its fourth root, about
    // 0.913. The clamp holds low rates at 1: 8 kHz would ask for 4.37.
    const double time = std::pow (std::clamp (speedShare, 0.0, 1.0), 0.25);
    slapEffect->setSampleRate (sampleRate);
    slapEffect->reset();
    slapEffect->setParameter (0, (float) time);
    slapEffect->setParameter (3, 0.8f);
    slapEffect->setParameter (4, 0.0f);

    limiter.reset();

    // Marks outside the controls' ranges, so the first chunk after a reset sends the drive and
    // slap parameters again and recomputes the honk peak.
    lastSlapWet = lastSlapRegen = lastDriveControl = lastPeakHz = -1.0f;
    lastHonkDb = -100.0f;
    lastSlapPeakHz = 0.0;
    // Makes the next process call start at its settings instead of gliding there from the old
    // ones.
    snapNext = true;

    for (auto& peak : peaks)
        peak.exchange (0.0f);
}

void Engine::process (float* const* channels, int numChannels, int numSamples, const Settings& settings) noexcept
{
    if (numChannels <= 0 || numSamples <= 0 || ! prepared)
        return;

    // The snap flag is spent after the guard above, so an empty call does not use it up.
    updateControls (settings, snapNext);
    snapNext = false;

    // Mono gives 0, so the left input feeds both sides; stereo gives 1.
    const int rightSource = std::min (numChannels, 2) - 1;

    // Longer calls are split to fit the prepared buffers: 1200 samples at a block size of 512 run
    // as 512, 512 and 176.
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int n = std::min (numSamples - start, blockSize);

        // Copied before anything is written back, because the output replaces the host samples and
        // bypass still needs the originals.
        inputBuffer.copyFrom (0, 0, channels[0] + start, n);
        inputBuffer.copyFrom (1, 0, channels[rightSource] + start, n);
        const float inLeft = magnitude (inputBuffer.getReadPointer (0), n);
        const float inRight = magnitude (inputBuffer.getReadPointer (1), n);

        for (int offset = 0; offset < n; offset += kChunk)
            processChunk (offset, std::min (n - offset, kChunk));

        juce::FloatVectorOperations::copy (channels[0] + start, wetBuffer.getReadPointer (0), n);

        // Channels beyond the second also get the right output; a mono buffer skips the loop.
        for (int c = 1; c < numChannels; ++c)
            juce::FloatVectorOperations::copy (channels[c] + start, wetBuffer.getReadPointer (1), n);

        raisePeak (peaks[inputLeft], inLeft);
        raisePeak (peaks[outputLeft], magnitude (wetBuffer.getReadPointer (0), n));
        raisePeak (peaks[inputRight], inRight);
        raisePeak (peaks[outputRight], magnitude (wetBuffer.getReadPointer (1), n));
    }
}

void Engine::updateControls (const Settings& settings, bool snap) noexcept
{
    const auto t = controlTargetsFor (settings);

    apply (hpHz, t.hpHz, snap);
    apply (lpHz, t.lpHz, snap);
    apply (peakHz, t.peakHz, snap);
    apply (honkDb, t.honkDb, snap);
    apply (inGain, t.inGain, snap);
    apply (outGain, t.outGain, snap);
    apply (mixLevel, t.mixLevel, snap);
    apply (driveControl, t.driveControl, snap);
    apply (driveGain, t.driveGain, snap);
    apply (makeup, t.makeup, snap);
    apply (slapWet, t.slapWet, snap);
    apply (slapRegen, t.slapRegen, snap);
    apply (bypassLevel, t.bypassLevel, snap);
}

// The order matters: controls move before the audio, runInputAndBand fills the dry copy that
// runMix reads, and runSquash is the first stage to write wetBuffer. Limiter and clip follow the
// mix, so they act on the dry share too.
void Engine::processChunk (int offset, int count) noexcept
{
    refreshChunkControls (count);
    runInputAndBand (offset, count);
    runSquash (offset, count);
    runDrive (offset, count);
    runPostBand (offset, count);
    runSlap (offset, count);
    runMix (offset, count);
    runLimiter (offset, count);
    runOutput (offset, count);
    settleFilters();
}

// Moves the filter and port controls one step per chunk. skip advances a ramp by count samples and
// returns where it lands, so these ramps last as long as the ones read sample by sample.
void Engine::refreshChunkControls (int count) noexcept
{
    const float hp = hpHz.skip (count);
    const float lp = lpHz.skip (count);
    const float pk = peakHz.skip (count);
    const float hk = honkDb.skip (count);

    // The second- and first-order high-passes share this corner and run in series, for about 18 dB
    // per octave below it.
    hornHighPass.setCutoffFrequency (hp);
    hornFirstOrder.setCutoffFrequency (hp);
    hornLowPass.setCutoffFrequency (lp);
    postHighPass.setCutoffFrequency (hp);
    postLowPass.setCutoffFrequency (lp);

    if (pk != lastPeakHz || hk != lastHonkDb)
    {
        // Decibels to linear, so +6 dB gives 1.995, with -100 dB or less taken as zero. The new
        // coefficients are written into the shared object, which updates both sides and keeps
        // their filter state.
        const float gain = hk > -100.0f ? std::pow (10.0f, 0.05f * hk) : 0.0f;
        *honkCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makePeakFilter (sampleRate, pk, kHonkQ, gain);
        lastPeakHz = pk;
        lastHonkDb = hk;
    }

    const float control = driveControl.skip (count);

    if (control != lastDriveControl)
    {
        driveEffect->setParameter (0, control);
        lastDriveControl = control;
    }

    const float w = slapWet.skip (count);
    const float r = slapRegen.skip (count);

    // The peak is compared with the value last sent, not the last chunk's, so a slow glide still
    // gets through once it adds up to more than half a hertz.
    if (w != lastSlapWet || r != lastSlapRegen || std::abs ((double) pk - lastSlapPeakHz) > 0.5)
    {
        // The port squares its regeneration and doubles its echo share; its band-pass centre is
        // 0.4 Freq^3 + 0.0001 of the tape's own rate.
        const double centre = ((double) pk / (sampleRate / rateFactor) - 0.0001) / 0.4;
        // With pk at 1500 Hz and a 48 kHz rate, centre is (0.03125 - 0.0001) / 0.4 = 0.0779 and
        // its cube root 0.427. A regeneration of 0.25 is sent as 0.5.
        slapEffect->setParameter (1, std::sqrt (std::clamp (r, 0.0f, 0.98f)));
        slapEffect->setParameter (5, 0.5f * w);
        slapEffect->setParameter (2, (float) std::cbrt (std::max (0.0, centre)));
        lastSlapWet = w;
        lastSlapRegen = r;
        lastSlapPeakHz = pk;
    }
}

void Engine::runInputAndBand (int offset, int count) noexcept
{
    const float* input[2] = { inputBuffer.getReadPointer (0, offset), inputBuffer.getReadPointer (1, offset) };
    float* dry[2] = { dryBuffer.getWritePointer (0, offset), dryBuffer.getWritePointer (1, offset) };
    double* out[2] = { squashInLeft.data(), squashInRight.data() };
    juce::dsp::IIR::Filter<float>* honk[2] = { &honkLeft, &honkRight };

    for (int i = 0; i < count; ++i)
    {
        // Read once per frame, so both channels get the same gain and the ramp keeps its length.
        const float g = inGain.getNextValue();

        for (int c = 0; c < 2; ++c)
        {
            const float x = input[c][i] * g;
            // Taken after the input gain but before the filters, so the input gain also scales the
            // dry side of the mix.
            dry[c][i] = x;
            float y = hornHighPass.processSample (c, x);
            y = hornFirstOrder.processSample (c, y);
            y = hornLowPass.processSample (c, y);
            y = honk[c]->processSample (y);
            out[c][i] = y;
        }
    }
}

// The stage works in doubles. Its detector inputs can be null because reset turns
// useExternalDetector off, so it listens to its own signal.
void Engine::runSquash (int offset, int count) noexcept
{
    squash.process (squashInLeft.data(), squashInRight.data(), squashOutLeft.data(), squashOutRight.data(), count,
                    nullptr, nullptr);

    float* left = wetBuffer.getWritePointer (0, offset);
    float* right = wetBuffer.getWritePointer (1, offset);

    for (int i = 0; i < count; ++i)
    {
        left[i] = (float) squashOutLeft[(size_t) i];
        right[i] = (float) squashOutRight[(size_t) i];
    }
}

// The smoothed gain comes ahead of the effect and so sets the level that reaches it; makeup
// follows in runPostBand.
void Engine::runDrive (int offset, int count) noexcept
{
    float* wet[2] = { wetBuffer.getWritePointer (0, offset), wetBuffer.getWritePointer (1, offset) };

    for (int i = 0; i < count; ++i)
    {
        const float d = driveGain.getNextValue();
        wet[0][i] *= d;
        wet[1][i] *= d;
    }

    driveEffect->process (wet, wet, count);
}

void Engine::runPostBand (int offset, int count) noexcept
{
    float* wet[2] = { wetBuffer.getWritePointer (0, offset), wetBuffer.getWritePointer (1, offset) };

    for (int i = 0; i < count; ++i)
    {
        const float m = makeup.getNextValue();

        for (int c = 0; c < 2; ++c)
            wet[c][i] = postLowPass.processSample (c, postHighPass.processSample (c, wet[c][i] * m));
    }
}

void Engine::runSlap (int offset, int count) noexcept
{
    float* wet[2] = { wetBuffer.getWritePointer (0, offset), wetBuffer.getWritePointer (1, offset) };
    slapEffect->process (wet, wet, count);
}

// k = 0 returns the dry sample. With wet 0.5, dry 0.2 and k = 0.25 the result is (0.589 - 0.2) *
// 0.25 + 0.2 = 0.297.
void Engine::runMix (int offset, int count) noexcept
{
    float* wet[2] = { wetBuffer.getWritePointer (0, offset), wetBuffer.getWritePointer (1, offset) };
    const float* dry[2] = { dryBuffer.getReadPointer (0, offset), dryBuffer.getReadPointer (1, offset) };

    for (int i = 0; i < count; ++i)
    {
        const float k = mixLevel.getNextValue();

        for (int c = 0; c < 2; ++c)
            wet[c][i] = (wet[c][i] * kWetLift - dry[c][i]) * k + dry[c][i];
    }
}

// The limiter follows each channel separately, so a peak on one side does not turn down the other.
void Engine::runLimiter (int offset, int count) noexcept
{
    for (int c = 0; c < 2; ++c)
    {
        float* wet = wetBuffer.getWritePointer (c, offset);

        for (int i = 0; i < count; ++i)
            wet[i] = limiter.processSample (c, wet[i]);
    }
}

// The clip comes before the output gain, so a gain above 1 can lift peaks past kClip. Bypass
// blends towards the unscaled input while the chain keeps running, so switching back finds filters
// and envelopes up to date.
void Engine::runOutput (int offset, int count) noexcept
{
    float* wet[2] = { wetBuffer.getWritePointer (0, offset), wetBuffer.getWritePointer (1, offset) };
    const float* input[2] = { inputBuffer.getReadPointer (0, offset), inputBuffer.getReadPointer (1, offset) };

    for (auto* channel : wet)
        juce::FloatVectorOperations::clip (channel, channel, -kClip, kClip, count);

    for (int i = 0; i < count; ++i)
    {
        const float o = outGain.getNextValue();
        const float b = bypassLevel.getNextValue();

        for (int c = 0; c < 2; ++c)
        {
            const float y = wet[c][i] * o;
            wet[c][i] = (input[c][i] - y) * b + y;
        }
    }
}

// Clears filter state that has decayed to almost nothing, so silence does not leave the recursive
// filters working on slow denormal numbers.
void Engine::settleFilters() noexcept
{
    for (auto* filter : { &hornHighPass, &hornLowPass, &postHighPass, &postLowPass })
        filter->snapToZero();

    hornFirstOrder.snapToZero();
    honkLeft.snapToZero();
    honkRight.snapToZero();
}

} // namespace clx
