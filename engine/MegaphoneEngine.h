/*
 * Holds what one stereo effect chain must remember between calls: smoothed controls, filters, port
 * effects, limiter and work buffers. prepare has to run before process has any effect, and again
 * when the rate changes; reset clears the sound history and keeps the prepared sizes. Apart from
 * the atomic peaks the members have no locking, so prepare and reset must not overlap process.
 */
#pragma once

#include "engine/Effect.h"
#include "engine/KnobMappers.h"
#include "engine/SquashStage.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>
#include <vector>

namespace clx
{

// The megaphone chain: band, honk, squash, drive, post band, slap echo, mix, limiter, clip,
// output gain and bypass, run in place on a mono or stereo host buffer.
class Engine
{
public:
    // Indices into peaks.
    enum Peak
    {
        inputLeft,
        inputRight,
        outputLeft,
        outputRight
    };

    Engine();
    ~Engine();

    Engine (const Engine&) = delete;
    Engine& operator= (const Engine&) = delete;

    void prepare (double newSampleRate, int maxBlock);
    void reset();
    void process (float* const* channels, int numChannels, int numSamples, const Settings& settings) noexcept;

    // Raised by atomic maximum on the audio thread, taken by exchange with 0 by the reader.
    std::atomic<float> peaks[4] { { 0.0f }, { 0.0f }, { 0.0f }, { 0.0f } };

private:
    friend struct EngineInspector;

    // Longest run of samples between control updates, and the length of the four squash arrays.
    static constexpr int kChunk = 32;

    void updateControls (const Settings& settings, bool snap) noexcept;
    void processChunk (int offset, int count) noexcept;

    void refreshChunkControls (int count) noexcept;
    void runInputAndBand (int offset, int count) noexcept;
    void runSquash (int offset, int count) noexcept;
    void runDrive (int offset, int count) noexcept;
    void runPostBand (int offset, int count) noexcept;
    void runSlap (int offset, int count) noexcept;
    void runMix (int offset, int count) noexcept;
    void runLimiter (int offset, int count) noexcept;
    void runOutput (int offset, int count) noexcept;
    void settleFilters() noexcept;

    using Frequency = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;
    using Level = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    double sampleRate = 48000.0;
    int blockSize = 512;
    // Whole multiple of 44.1 kHz in the sample rate, 1 to 4, used to work out the slap effect's
    // time and band-pass centre.
    int rateFactor = 1;

    // These ramp by ratio, so a sweep moves evenly in pitch; their targets must not be zero.
    Frequency hpHz, lpHz, peakHz;
    Level honkDb;
    Level inGain, outGain;
    Level mixLevel;
    Level bypassLevel;
    Level driveControl;
    Level driveGain;
    Level makeup;
    Level slapWet, slapRegen;

    juce::dsp::StateVariableTPTFilter<float> hornHighPass, hornLowPass, postHighPass, postLowPass;
    juce::dsp::FirstOrderTPTFilter<float> hornFirstOrder;
    juce::dsp::IIR::Filter<float> honkLeft, honkRight;
    // Shared by honkLeft and honkRight, so one write retunes both.
    juce::dsp::IIR::Coefficients<float>::Ptr honkCoefficients;

    kvz::Engine squash;

    std::unique_ptr<quorvane::fxports::Effect> driveEffect, slapEffect;

    juce::dsp::Compressor<float> limiter;

    // dryBuffer holds the input after its gain, inputBuffer the input before it.
    juce::AudioBuffer<float> dryBuffer, wetBuffer, inputBuffer;

    std::vector<double> squashInLeft, squashInRight, squashOutLeft, squashOutRight;

    // Values last sent to the filters and effects; a chunk whose values match skips the update.
    float lastSlapWet = -1.0f, lastSlapRegen = -1.0f, lastDriveControl = -1.0f, lastPeakHz = -1.0f;
    double lastSlapPeakHz = 0.0;
    float lastHonkDb = -100.0f;

    bool prepared = false;
    // Set by reset and cleared by the next process call that gets past its guard.
    bool snapNext = true;
};

} // namespace clx
