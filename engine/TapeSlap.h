#pragma once

#include "engine/PortCommon.h"
#include "engine/PortEffect.h"

#include <cstdint>
#include <memory>

namespace quorvane::fxports::fx_TapeSlap
{

// Tape echo: a write head circling a line at a fluttering speed, band-passed feedback and output.
class TapeSlap final : public PortEffect
{
public:
    static constexpr const char* kEffectName = "TapeSlap";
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
    bool getEffectName (char* name) override;
    int getPlugCategory() override;
    bool getProductString (char* text) override;
    bool getVendorString (char* text) override;
    int getVendorVersion() override;
    void getProgramName (char* name) override;
    void setProgramName (char* name) override;
    int getChunk (void** data, bool preset) override;
    int setChunk (void* data, int size, bool preset) override;
    int canDo (char* text) override;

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

    Block setUpBlock (int frames) noexcept;
    double tapeStep (Channel& channel, double x, double s, const Block& block) noexcept;
    double nextEcho (Channel& channel, double o, bool stepped, int cycleEnd) noexcept;

    template <typename Sample>
    void run (Sample** inputs, Sample** outputs, int frames) noexcept;

    char programName[detail::kProgramNameLength + 1] {};
    detail::CanDoSet canDos;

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
