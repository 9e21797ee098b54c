#pragma once

#include "engine/PortOperations.h"

#include <cstdint>
#include <memory>

namespace quorvane::fxports::fx_TapeSlap
{

// Tape echo: a write head circling a line at a fluttering speed, band-passed feedback and output.
class TapeSlap final : public PortOperations<TapeSlap>
{
public:
    static constexpr const char* kEffectName = "TapeSlap";
    static constexpr const char* kProductString = "fxports TapeSlap";
    static constexpr int kLineCells = 88211;
    static constexpr int kTapeLength = 88200;

    explicit TapeSlap (PortHostCallback callback);
    ~TapeSlap() override = default;

    void processReplacing (float** inputs, float** outputs, int frames) noexcept override;
    void processDoubleReplacing (double** inputs, double** outputs, int frames) noexcept override;
    void setParameter (int index, float value) noexcept override;
    float getParameter (int index) noexcept override;
    void getParameterName (int index, char* text) override;
    void getParameterDisplay (int index, char* text) override;
    void getParameterLabel (int index, char* text) override;

private:
    struct BandPass
    {
        double a0 = 0.0, a2 = 0.0, b1 = 0.0, b2 = 0.0;
        double s1 = 0.0, s2 = 0.0;
    };

    struct Channel
    {
        double line[kLineCells] {};
        double lastWritten = 0.0;
        double position = 0.0;
        double sweep = 0.0;
        BandPass regenFilter;
        BandPass outFilter;
        double ramp[8] {};
    };

    struct Block
    {
        int cycleEnd;
        double speed, flutter, feedback, echoGain, dryGain;
    };

    // One channel's tape step between the head's move and its read: the cells the head passed get
    // a straight ramp from `value` in steps of `step`, then the head reads `line[head]`.
    struct TapeWrite
    {
        double* line;
        int cell;
        int cells;
        double value;
        double step;
        int head;
        double target;
    };

    Block setUpBlock (int frames) noexcept;
    static TapeWrite moveHead (Channel& channel, double x, double s, const Block& block) noexcept;
    static void writeRamps (const TapeWrite& a, const TapeWrite& b) noexcept;
    static double readHead (Channel& channel, const TapeWrite& write) noexcept;

    template <typename Sample>
    void run (Sample** inputs, Sample** outputs, int frames) noexcept;


    Channel left;
    Channel right;
    int cycle = 0;
    std::uint32_t noiseL = 0;
    std::uint32_t noiseR = 0;
    float paramTime = 1.0f;
    float paramRegen = 0.0f;
    float paramFreq = 0.5f;
    float paramReso = 0.0f;
    float paramFlutter = 0.0f;
    float paramDryWet = 1.0f;
};

// The head position after a move to `position`, wrapped into [0, 88200) for every input.
double wrapOnTape (double position) noexcept;

// A new TapeSlap owned by the caller.
std::unique_ptr<TapeSlap> createEffectInstance (PortHostCallback callback);

} // namespace quorvane::fxports::fx_TapeSlap
