#pragma once

#include "editor/dialcraft/KnobTypes.h"

namespace dialcraft
{
// Sizes of a knob's parts in logical pixels; made afresh for every paint, never stored.
struct KnobGeometry
{
    float diameter = 0.0f;
    float ringRadius = 0.0f;
    float ringWidth = 0.0f;
    float arcWidth = 0.0f;
    float glowWidth = 0.0f;
    float capRadius = 0.0f;
    float pointerInner = 0.0f;
    float pointerOuter = 0.0f;
    float pointerWidth = 0.0f;
    float dotRadius = 0.0f;
    float shadow = 0.0f;
    float windowRadius = 0.0f;

    static KnobGeometry make (Finish finish, float diameter, KnobSize size);
};
} // namespace dialcraft
