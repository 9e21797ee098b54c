#pragma once

namespace kvz
{

inline constexpr double kHpfQ = 0.707;
inline constexpr double kColorQ = 0.007;
inline constexpr double kSatCoef = 0.01778279410038923;
inline constexpr double kLn10Over20 = 0.1151292546497;
inline constexpr double k20OverLn10 = 8.685889638065037;
inline constexpr double kDither = 1e-15;
inline constexpr double kFirDither = 1e-15;

// Transposed direct form II section; kind 1 is a high-pass, 2 a band-pass.
struct Biquad
{
    int kind = 0;
    double a0 = 1.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double frequency = 0.0;
    double q = kHpfQ;
    double peakGain = 0.0;
    double z1 = 0.0;
    double z2 = 0.0;

    double process (double in) noexcept;
};

// 127-tap halfband filter over a circular line; its output lags its sum by one sample.
struct Halfband
{
    static constexpr int kTaps = 127;

    double coefficients[kTaps] {};
    double delay[kTaps] {};
    int writeIndex = 0;
    double previousOutput = 0.0;
    double dither = 0.0;

    void reset() noexcept;
    double process (double in) noexcept;
    void advance() noexcept;
};

// Delays the dry signal by the oversampled path's latency.
struct DryDelay
{
    static constexpr int kLength = 64;

    double values[kLength] {};
    int index = 0;
    float gain = 1.0f;

    void reset() noexcept;
    double process (double in) noexcept;
};

// Compressor and double saturator on blocks of doubles.
struct Engine
{
    double sampleRate = 48000.0;
    double threshold = 1.0;
    double ratio = 0.31702;
    double outputLevel = 0.5;
    double hpf = 0.0;
    double mixAmount = 1.0;
    bool useExternalDetector = false;
    bool enabled = true;
    bool oversample2x = false;

    Biquad detectorHighPass;
    Biquad colourLeft;
    Biquad colourRight;

    Halfband upLeft;
    Halfband upRight;
    Halfband downLeft;
    Halfband downRight;

    DryDelay dryDelayLeft;
    DryDelay dryDelayRight;

    double attackCoef = 0.0;
    double releaseCoef = 0.0;
    double envelope = 0.0;
    double currentRatio = 1.0;
    double currentThresholdDb = 0.0;
    double kneeFraction = 0.25;
    double kneeWidth = 0.0;
    double kneeLow = 0.0;
    double kneeHigh = 0.0;
    double slope = 0.0;
    double dither = kDither;
    double gain = 1.0;
    double gainReductionDb = 0.0;

    // Clears the state for sampleRate, which must be set first.
    void reset() noexcept;

    // Each output sample is written after the inputs of its index are read, so it may run in place.
    // The detector arrays are read only with useExternalDetector; a null one counts as silence.
    void process (const double* inL, const double* inR, double* outL, double* outR, int n,
                  const double* detectorL, const double* detectorR) noexcept;
};

} // namespace kvz
