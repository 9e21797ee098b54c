/*
 * The port keeps its filter and noise state in the object, so successive process calls continue a
 * single stereo stream and each stream needs its own instance.
 */
#pragma once

#include "engine/PortOperations.h"

#include <cstdint>
#include <memory>

namespace quorvane::fxports::fx_Drive
{

// One-pole high-pass, clamp, repeated fold-back soft clip, output level and dry/wet.
class Drive final : public PortOperations<Drive>
{
public:
    // The registry files the effect under this name and create hashes it into the seed, so
    // renaming it breaks lookups and changes the noise.
    static constexpr const char* kEffectName = "Drive";
    static constexpr const char* kProductString = "fxports Drive";

    explicit Drive (PortHostCallback callback);
    ~Drive() override = default;

    void processReplacing (float** inputs, float** outputs, int frames) noexcept override;
    void processDoubleReplacing (double** inputs, double** outputs, int frames) noexcept override;
    void setParameter (int index, float value) noexcept override;
    float getParameter (int index) noexcept override;
    void getParameterName (int index, char* text) override;
    void getParameterDisplay (int index, char* text) override;
    void getParameterLabel (int index, char* text) override;

private:
    template <typename Sample>
    void run (Sample** inputs, Sample** outputs, int frames) noexcept;


    std::uint32_t noiseL = 0;
    std::uint32_t noiseR = 0;
    // Two filter memories per channel are used on alternate frames.
    double stageL[2] {};
    double stageR[2] {};
    // One toggle serves both channels and flips once per frame, which keeps left and right in
    // step; it persists across blocks.
    bool useFirstStage = true;
    float paramDrive = 0.0f;
    float paramHighpass = 0.0f;
    // At exactly 1.0 run skips the level and mix steps.
    float paramOutLevel = 1.0f;
    float paramDryWet = 1.0f;
};

// A new Drive owned by the caller.
std::unique_ptr<Drive> createEffectInstance (PortHostCallback callback);

} // namespace quorvane::fxports::fx_Drive
