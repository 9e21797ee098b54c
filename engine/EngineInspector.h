/*
 * Static functions reach into an Engine and keep no state of their own. They copy its ramps into
 * ControlTargets, hand out its two effects and call a single processing stage on request.
 * Comparing targets with currents field by field shows which ramps are still moving. The ramp and
 * rate readers leave the engine as it is, whereas run and the effect references can change it.
 */
#pragma once

#include "engine/ControlTargets.h"
#include "engine/MegaphoneEngine.h"

namespace clx
{

// Read access to the engine's ramps and effects, and its stages one at a time, for the tests
// and the benchmark.
struct EngineInspector
{
    enum class Stage
    {
        controls,
        inputAndBand,
        squash,
        drive,
        postBand,
        slap,
        mix,
        limiter,
        output,
        settle
    };

    static int rateFactor (const Engine& e) noexcept { return e.rateFactor; }
    static int blockSize (const Engine& e) noexcept { return e.blockSize; }
    static double sampleRate (const Engine& e) noexcept { return e.sampleRate; }

    static ControlTargets targets (const Engine& e) noexcept
    {
        // The values are matched to the fields of ControlTargets by position. All of them are
        // floats, so a swapped pair would still compile: a new or moved field must be changed
        // here, in currents and in the struct together.
        return { e.hpHz.getTargetValue(),    e.lpHz.getTargetValue(),         e.peakHz.getTargetValue(),
                 e.honkDb.getTargetValue(),  e.inGain.getTargetValue(),       e.outGain.getTargetValue(),
                 e.mixLevel.getTargetValue(), e.bypassLevel.getTargetValue(), e.driveControl.getTargetValue(),
                 e.driveGain.getTargetValue(), e.makeup.getTargetValue(),     e.slapWet.getTargetValue(),
                 e.slapRegen.getTargetValue() };
    }

    static ControlTargets currents (const Engine& e) noexcept
    {
        // Reading the current value does not advance a ramp, so this can be called between stages
        // without disturbing them.
        return { e.hpHz.getCurrentValue(),    e.lpHz.getCurrentValue(),         e.peakHz.getCurrentValue(),
                 e.honkDb.getCurrentValue(),  e.inGain.getCurrentValue(),       e.outGain.getCurrentValue(),
                 e.mixLevel.getCurrentValue(), e.bypassLevel.getCurrentValue(), e.driveControl.getCurrentValue(),
                 e.driveGain.getCurrentValue(), e.makeup.getCurrentValue(),     e.slapWet.getCurrentValue(),
                 e.slapRegen.getCurrentValue() };
    }

    // The engine must already hold its effects, and the reference lasts only as long as the engine
    // keeps that one.
    static quorvane::fxports::Effect& drive (Engine& e) noexcept { return *e.driveEffect; }
    static quorvane::fxports::Effect& slap (Engine& e) noexcept { return *e.slapEffect; }

    static double honkMagnitude (const Engine& e, double frequency) noexcept
    {
        // The result is a linear factor, not decibels, so 2.0 means about 6 dB. The coefficients
        // must exist, and the frequency should not exceed half the sample rate.
        return e.honkCoefficients->getMagnitudeForFrequency (frequency, e.sampleRate);
    }

    static void run (Engine& e, Stage stage, int offset, int count) noexcept
    {
        // The controls stage ignores the offset, and settle ignores both numbers. With no default
        // case, compilers can warn when a new stage is not handled.
        switch (stage)
        {
            case Stage::controls:     e.refreshChunkControls (count); break;
            case Stage::inputAndBand: e.runInputAndBand (offset, count); break;
            case Stage::squash:       e.runSquash (offset, count); break;
            case Stage::drive:        e.runDrive (offset, count); break;
            case Stage::postBand:     e.runPostBand (offset, count); break;
            case Stage::slap:         e.runSlap (offset, count); break;
            case Stage::mix:          e.runMix (offset, count); break;
            case Stage::limiter:      e.runLimiter (offset, count); break;
            case Stage::output:       e.runOutput (offset, count); break;
            case Stage::settle:       e.settleFilters(); break;
        }
    }
};

} // namespace clx
