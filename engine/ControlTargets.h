#pragma once

#include "engine/KnobMappers.h"

namespace clx
{

// What the engine's smoothers head for, for one control snapshot.
struct ControlTargets
{
    float hpHz = 0, lpHz = 0, peakHz = 0;
    float honkDb = 0;
    float inGain = 0, outGain = 0;
    float mixLevel = 0;
    float bypassLevel = 0;
    float driveControl = 0, driveGain = 0, makeup = 0;
    float slapWet = 0, slapRegen = 0;
};

ControlTargets controlTargetsFor (const Settings& settings) noexcept;

} // namespace clx
