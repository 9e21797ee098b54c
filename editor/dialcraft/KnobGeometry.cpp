/*
 * Derives the sizes of a knob's parts from its diameter, working inwards from the rim to the ring
 * and then the cap. Pixel minimums keep thin parts from vanishing on small knobs.
 */
#include "editor/dialcraft/KnobGeometry.h"

#include <algorithm>

namespace dialcraft
{
namespace
{
float sizeFactor (KnobSize size)
{
    switch (size)
    {
        case KnobSize::large: return 1.0f;
        case KnobSize::medium: return 1.18f;
        case KnobSize::foot: return 1.55f;
    }
    return 1.0f;
}
} // namespace

// Only the pearl finish has geometry of its own; the kit draws every finish with it.
KnobGeometry KnobGeometry::make (Finish, float diameter, KnobSize size)
{
    KnobGeometry g;
    g.diameter = diameter;

    // Sizes are given for a diameter of 160 and scaled by c. A large knob of 160 gets a ring 4
    // wide at radius 80 - 2 - 3 = 75 and a cap of 75 - 2 - 8 = 65.
    const float c = diameter / 160.0f;
    const float k = sizeFactor (size);
    const bool foot = size == KnobSize::foot;

    const float w = std::max (4.0f * c * k, 2.0f);
    g.ringWidth = w;
    g.arcWidth = w;
    g.glowWidth = foot ? 0.0f : 2.0f * w;
    const float inset = foot ? 0.5f : 3.0f * c;
    g.ringRadius = diameter / 2.0f - w / 2.0f - inset;
    g.capRadius = g.ringRadius - w / 2.0f - std::max (8.0f * c * k, 2.0f);
    g.pointerInner = 0.72f;
    g.pointerOuter = 0.91f;
    g.pointerWidth = std::max (3.0f * c * k, 1.5f);
    g.shadow = std::max (16.0f * c, 3.0f);
    return g;
}
} // namespace dialcraft
