/*
 * Stereo samples are high-passed, clamped, folded, scaled and mixed by one template that serves
 * both the float and the double entry point. Parameters are read once at the start of a block,
 * while filter memory, noise state and the stage toggle carry over from one block to the next. The
 * registration function wraps the port in Hosted, which supplies the seeded random source that the
 * constructor draws from.
 */
#include "engine/Drive.h"

#include "engine/EffectRegistry.h"
#include "engine/Hosted.h"
#include "engine/PortNoise.h"

#include <algorithm>
#include <cmath>

namespace quorvane::fxports::fx_Drive
{

namespace
{
constexpr int kParameterCount = 4;
constexpr const char* kNames[kParameterCount] = { "Drive", "Highpass", "Out Level", "Dry/Wet" };
constexpr const char* kLabels[kParameterCount] = { "%", " ", " ", " " };

bool known (int index) noexcept
{
    return index >= 0 && index < kParameterCount;
}
} // namespace

// The host callback is ignored. Left is drawn before right, so the order decides which channel
// gets which seed.
Drive::Drive (PortHostCallback) : PortOperations (kParameterCount)
{
    noiseL = detail::drawNoiseSeed();
    noiseR = detail::drawNoiseSeed();
}

template <typename Sample>
void Drive::run (Sample** inputs, Sample** outputs, int frames) noexcept
{
    if (frames <= 0)
        return;

    const double d = paramDrive;
    // The amount is four times the square of the control: 0.5 gives 1.0 and full drive gives 4.0.
    const double amount = (d + d) * (d + d);
    const double wet = paramDryWet;
    const double dry = 1.0 - wet;
    const double gain = paramOutLevel;
    // The factor is 1/44100, so k shrinks as the rate grows and the high-pass corner stays roughly
    // in place: a control of 0.5 gives 0.125 at 44.1 kHz and 0.0625 at 88.2 kHz.
    const double rateScale = static_cast<double> (sampleRate) * 2.2675736961451248e-05;
    const double k = std::pow (static_cast<double> (paramHighpass), 3) / rateScale;
    const bool applyGain = paramOutLevel < 1.0f;
    const bool applyMix = paramDryWet < 1.0f;
    // An amount so large that subtracting a pass no longer changes it would never leave the loop.
    const bool folds = amount - 0.6 < amount;

    const auto shape = [&] (double x, std::uint32_t noise, double& memory) noexcept
    {
        // Near-silent input becomes tiny noise, which keeps the filter memory from sinking into
        // slow denormal numbers. The dry part of the mix uses this replaced value too.
        if (std::fabs (x) < detail::kTinyInput)
            x = static_cast<double> (noise) * detail::kTinyNoiseScale;

        // The memory follows the low frequencies, and subtracting it leaves the highs. The clamp
        // then gives the folding below an input within -1..1.
        memory = k * x + memory * (1.0 - k);
        double y = std::clamp (x - memory, -1.0, 1.0);

        double r = amount;
        // Each pass uses up 0.6 of the amount: 1.0 takes one pass and leaves 0.4, while 4.0 takes
        // six and also leaves 0.4.
        while (folds && r > 0.6)
        {
            r = r - 0.6;
            const double t = 0.6 * std::fabs (y);
            y = (y - (y * t) * t) * 1.6;
        }
        // The remainder gets a partial pass. At r = 0 it changes nothing and at 0.6 it equals a
        // full pass, so the curve has no jump where the pass count changes.
        const double t = r * std::fabs (y);
        y = (r + 1.0) * (y - (y * t) * t);

        if (applyGain)
            y = y * gain;
        if (applyMix)
            y = y * wet + x * dry;
        return y;
    };

    for (int i = 0; i < frames; ++i)
    {
        // Alternate frames use separate filter memories, so each memory sees every second sample.
        const int stage = useFirstStage ? 0 : 1;
        const double yL = shape (static_cast<double> (inputs[0][i]), noiseL, stageL[stage]);
        const double yR = shape (static_cast<double> (inputs[1][i]), noiseR, stageR[stage]);
        useFirstStage = ! useFirstStage;

        // Both inputs of a frame are read before either output is written, so the buffers may be
        // the same.
        outputs[0][i] = detail::deliver<Sample> (yL, noiseL);
        outputs[1][i] = detail::deliver<Sample> (yR, noiseR);
    }
}

void Drive::processReplacing (float** inputs, float** outputs, int frames) noexcept
{
    run (inputs, outputs, frames);
}

void Drive::processDoubleReplacing (double** inputs, double** outputs, int frames) noexcept
{
    run (inputs, outputs, frames);
}

void Drive::setParameter (int index, float value) noexcept
{
    switch (index)
    {
        case 0: paramDrive = value; break;
        case 1: paramHighpass = value; break;
        case 2: paramOutLevel = value; break;
        case 3: paramDryWet = value; break;
        default: break;
    }
}

float Drive::getParameter (int index) noexcept
{
    switch (index)
    {
        case 0: return paramDrive;
        case 1: return paramHighpass;
        case 2: return paramOutLevel;
        case 3: return paramDryWet;
        default: return 0.0f;
    }
}

void Drive::getParameterName (int index, char* text)
{
    // An unknown index leaves the text untouched, so the caller must pass an initialised buffer,
    // as Hosted does.
    if (known (index))
        detail::writeText (text, kNames[index], detail::kParameterTextLength);
}

void Drive::getParameterDisplay (int index, char* text)
{
    if (! known (index))
        return;
    // Only the drive is shown as a percentage: 0.25 reads as 25, while the others show their raw
    // value.
    const float value = index == 0 ? paramDrive * 100.0f : getParameter (index);
    detail::writeDisplay (text, value);
}

void Drive::getParameterLabel (int index, char* text)
{
    if (known (index))
        detail::writeText (text, kLabels[index], detail::kParameterTextLength);
}

std::unique_ptr<Drive> createEffectInstance (PortHostCallback callback)
{
    return std::make_unique<Drive> (callback);
}

} // namespace quorvane::fxports::fx_Drive

namespace quorvane::fxports::detail
{
bool register_Drive()
{
    return registerEffect (fx_Drive::Drive::kEffectName,
                           [] (std::uint64_t seed) -> std::unique_ptr<Effect>
                           { return std::make_unique<Hosted<fx_Drive::Drive>> (seed); });
}
} // namespace quorvane::fxports::detail
