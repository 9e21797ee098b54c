#pragma once

namespace clx
{

// One block's control values, in the parameters' own units; the engine clamps what it needs.
struct Settings
{
    float horn = 50.0f;
    float honk = 5.0f;
    float drive = 45.0f;
    float feedback = 10.0f;
    float mix = 100.0f;
    float input = 0.0f;
    float output = 0.0f;
    bool bypass = false;
};

struct Band
{
    double hp;
    double lp;
    double peak;
};

struct Slap
{
    double wet;
    double regen;
};

// Horn knob (percent) to the band corners and the honk peak frequency, in Hz.
Band bandFor (double horn) noexcept;

// Feedback knob (percent) to the slap echo's level and regeneration.
Slap slapFor (double feedback) noexcept;

// Small-signal gain of the Drive port at its "Drive" control value (0 to 1).
double portDriveGain (double control) noexcept;

// The "Drive" control value whose small-signal gain is gainDb.
double portDriveControlFor (double gainDb) noexcept;

} // namespace clx
