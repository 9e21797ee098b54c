/*
 * Builds the editor's icons as vector paths and strokes them. iconPath places fixed offsets around
 * a centre, in coordinates where y grows downwards, and scales the result about that centre.
 * drawIcon strokes this path with the width from iconStrokeWidth times the same scale, so line and
 * shape grow together. The help icon's question mark is text that drawIcon adds; its path holds
 * only the ring.
 */
#include "editor/Icons.h"

#include "editor/TextLayout.h"
#include "editor/Theme.h"

#include <cmath>
#include <initializer_list>

namespace clx::ui
{
namespace
{
// The points are offsets from c. The first one starts a new sub-path, so nothing joins this line
// to what the path already holds.
void addLine (juce::Path& path, juce::Point<float> c, std::initializer_list<juce::Point<float>> points, bool closed)
{
    bool first = true;
    for (const auto p : points)
    {
        if (first)
            path.startNewSubPath (c + p);
        else
            path.lineTo (c + p);
        first = false;
    }
    if (closed)
        path.closeSubPath();
}

void addCircle (juce::Path& path, juce::Point<float> c, float diameter)
{
    path.addEllipse (c.x - diameter / 2.0f, c.y - diameter / 2.0f, diameter, diameter);
}

// 0 degrees points right and, as y grows downwards, 90 points down.
juce::Point<float> polar (float degrees, float radius)
{
    const float t = juce::degreesToRadians (degrees);
    return { radius * std::cos (t), radius * std::sin (t) };
}

// s only mirrors x: 1 for undo, -1 for redo. The arc runs in 15 steps from 160 to -90 degrees,
// with the sine subtracted so that angles turn counter-clockwise: for s = 1 it goes from (-5.6,
// -1.1) over the top and the right to (0, 7). The arrow head's corner is the arc's first point.
void addTurnArrow (juce::Path& path, juce::Point<float> c, float s)
{
    juce::Point<float> first;
    for (int k = 0; k <= 15; ++k)
    {
        const float t = juce::degreesToRadians (160.0f - static_cast<float> (k) * (250.0f / 15.0f));
        const juce::Point<float> p { 6.0f * s * std::cos (t), 1.0f - 6.0f * std::sin (t) };
        if (k == 0)
        {
            path.startNewSubPath (c + p);
            first = p;
        }
        else
        {
            path.lineTo (c + p);
        }
    }
    addLine (path, c,
             { { first.x - 0.6f * s, first.y - 4.8f }, first, { first.x + 4.6f * s, first.y - 0.6f } }, false);
}

void addGear (juce::Path& path, juce::Point<float> c)
{
    // 48 points 7.5 degrees apart make the full turn. Three at radius 7.2 alternate with three at
    // 5.6, which gives 8 teeth.
    for (int j = 0; j < 48; ++j)
    {
        const auto p = c + polar (static_cast<float> (j) * 7.5f, (j / 3) % 2 == 0 ? 7.2f : 5.6f);
        if (j == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    path.closeSubPath();
    addCircle (path, c, 4.8f);
}

void addPower (juce::Path& path, juce::Point<float> c)
{
    // Runs from -50 to 230 degrees in steps of 10, leaving an 80 degree gap centred on the top,
    // which the vertical bar passes through.
    for (int i = 0; i < 29; ++i)
    {
        const auto p = c + juce::Point<float> { 0.0f, 1.0f } + polar (-50.0f + 10.0f * static_cast<float> (i), 6.0f);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }
    addLine (path, c, { { 0.0f, -7.5f }, { 0.0f, 0.0f } }, false);
}
} // namespace

float iconStrokeWidth (Icon icon)
{
    switch (icon)
    {
        case Icon::menu: return 1.6f;
        case Icon::save: return 1.5f;
        case Icon::prev: return 1.8f;
        case Icon::next: return 1.8f;
        case Icon::undo: return 1.6f;
        case Icon::redo: return 1.6f;
        case Icon::settings: return 1.3f;
        case Icon::help: return 1.3f;
        case Icon::power: return 1.8f;
    }
    // Reached only by a value outside the enum, for which iconPath likewise leaves its path empty.
    return 0.0f;
}

juce::Path iconPath (Icon icon, juce::Point<float> c, float scale)
{
    juce::Path path;
    switch (icon)
    {
        case Icon::menu:
            addLine (path, c, { { -7.0f, -5.0f }, { 7.0f, -5.0f } }, false);
            addLine (path, c, { { -7.0f, 0.0f }, { 7.0f, 0.0f } }, false);
            addLine (path, c, { { -7.0f, 5.0f }, { 7.0f, 5.0f } }, false);
            break;
        case Icon::save:
            addLine (path, c, { { -7.0f, -7.0f }, { 4.0f, -7.0f }, { 7.0f, -4.0f }, { 7.0f, 7.0f }, { -7.0f, 7.0f } },
                     true);
            addLine (path, c, { { -4.0f, -7.0f }, { -4.0f, -3.0f }, { 3.0f, -3.0f }, { 3.0f, -7.0f } }, false);
            addLine (path, c, { { -4.0f, 7.0f }, { -4.0f, 2.0f }, { 4.0f, 2.0f }, { 4.0f, 7.0f } }, false);
            break;
        case Icon::prev: addLine (path, c, { { 3.0f, -6.0f }, { -3.0f, 0.0f }, { 3.0f, 6.0f } }, false); break;
        case Icon::next: addLine (path, c, { { -3.0f, -6.0f }, { 3.0f, 0.0f }, { -3.0f, 6.0f } }, false); break;
        case Icon::undo: addTurnArrow (path, c, 1.0f); break;
        case Icon::redo: addTurnArrow (path, c, -1.0f); break;
        case Icon::settings: addGear (path, c); break;
        case Icon::help: addCircle (path, c, 15.0f); break;
        case Icon::power: addPower (path, c); break;
    }

    // Scaling about c keeps the centre in place: at scale 2 an offset of (-7, -5) becomes (-14,
    // -10).
    if (scale != 1.0f)
        path.applyTransform (juce::AffineTransform::scale (scale, scale, c.x, c.y));
    return path;
}

void drawIcon (juce::Graphics& g, Icon icon, juce::Point<float> centre, juce::Colour colour, float scale)
{
    g.setColour (colour);
    g.strokePath (iconPath (icon, centre, scale),
                  juce::PathStrokeType (iconStrokeWidth (icon) * scale, juce::PathStrokeType::curved,
                                        juce::PathStrokeType::rounded));
    if (icon == Icon::help)
        drawLine (g, "?", font (10.0f * scale, true, 0.0f), centre.x, centre.y, juce::Justification::centred, colour);
}
} // namespace clx::ui
