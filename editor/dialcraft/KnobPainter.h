/*
 * Declares a painter that keeps its settings and its cached bitmap as members between draws, with
 * the cached values recording what the bitmap was built for.
 */
#pragma once

#include "editor/dialcraft/KnobGeometry.h"
#include "editor/dialcraft/KnobTypes.h"

namespace dialcraft
{
// Draws one knob: a cached base (track, shadow, cap, sheen) at device resolution, with the value arc,
// pointer and rings stroked live around the same pixel-snapped centre.
class KnobPainter
{
public:
    KnobPainter (Finish finishToUse, KnobSize sizeClass, juce::Colour accentColour);

    void draw (juce::Graphics& g, juce::Point<float> centre, float diameter, float proportion, const State& state);
    juce::Colour insideInk() const;

    Finish finish;
    KnobSize size;
    juce::Colour accent;
    // When set, the arc grows from the middle of the sweep instead of its start.
    bool bipolar = false;
    // Radians, clockwise from twelve o'clock; endAngle is the greater of the two as constructed.
    float startAngle;
    float endAngle;
    juce::Image base;
    // Zero cannot match a real draw, because draw() raises the scale to at least 0.25.
    float cachedScale = 0.0f;
    float cachedDiameter = 0.0f;
    // Side of the square bitmap in knob units, not pixels.
    float baseSide = 0.0f;
    Finish cachedFinish {};

private:
    void ensureCache (const KnobGeometry& geometry, float scale);
    void paintBase (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry) const;
    void paintSheen (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry) const;
    void pearlDisc (juce::Graphics& g, juce::Point<float> c, float r) const;
    void drawArc (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry, float proportion,
                  const State& state) const;
    void drawPointer (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry, float proportion,
                      const State& state) const;
    void drawRim (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry, const State& state) const;
    float valueAngle (float proportion) const;
};
} // namespace dialcraft
