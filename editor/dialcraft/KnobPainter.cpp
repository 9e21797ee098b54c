/*
 * Paints a knob in two layers. draw() asks ensureCache() for a bitmap of the parts that do not
 * depend on the value or the interaction state, places that bitmap on whole pixels, then strokes
 * the value arc, pointer and rims over it. Turning the knob therefore repeats the strokes and not
 * the gradients. Arc and pointer both take their direction from valueAngle(), which keeps them
 * aligned.
 */
#include "editor/dialcraft/KnobPainter.h"

#include <algorithm>
#include <cmath>

namespace dialcraft
{
namespace
{
const juce::Colour kDimInk { 0xff6c6e76u };
const juce::Colour kPointerInk { 0xff23252bu };

void stroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Path circle (juce::Point<float> c, float r)
{
    juce::Path path;
    path.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    return path;
}

juce::Path arc (juce::Point<float> c, float r, float from, float to)
{
    juce::Path path;
    path.addCentredArc (c.x, c.y, r, r, 0.0f, from, to, true);
    return path;
}

// Angles run clockwise from twelve o'clock, as addCentredArc measures them, hence sine for x and
// minus cosine for y. An angle of pi / 2 gives the point r to the right of c.
juce::Point<float> onRay (juce::Point<float> c, float angle, float r)
{
    return { c.x + r * std::sin (angle), c.y - r * std::cos (angle) };
}
} // namespace

// The sweep is 270 degrees, from lower left (225) through the top (360) to lower right (495, the
// same direction as 135). The end stays above a full turn so that it is greater than the start and
// valueAngle() can interpolate directly.
KnobPainter::KnobPainter (Finish finishToUse, KnobSize sizeClass, juce::Colour accentColour)
    : finish (finishToUse),
      size (sizeClass),
      accent (accentColour),
      startAngle (1.25f * juce::MathConstants<float>::pi),
      endAngle (2.75f * juce::MathConstants<float>::pi)
{
}

juce::Colour KnobPainter::insideInk() const
{
    return juce::Colour (0xff1d1f24u);
}

float KnobPainter::valueAngle (float proportion) const
{
    return startAngle + juce::jlimit (0.0f, 1.0f, proportion) * (endAngle - startAngle);
}

void KnobPainter::draw (juce::Graphics& g, juce::Point<float> centre, float diameter, float proportion,
                        const State& state)
{
    float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Written as a negated comparison so that a NaN scale also becomes 0.25; the divisions by
    // scale below rely on a positive value.
    if (! (scale >= 0.25f))
        scale = 0.25f;

    const auto geometry = KnobGeometry::make (finish, diameter, size);
    ensureCache (geometry, scale);

    // baseSide is set by ensureCache(), so this must follow it. The corner is rounded in physical
    // pixels: with centre.x 50.3, half 30 and scale 2, 40.6 rounds to 41, which is 20.5, and the
    // snapped centre becomes 50.5.
    const float half = baseSide / 2.0f;
    const juce::Point<float> topLeft { std::round ((centre.x - half) * scale) / scale,
                                       std::round ((centre.y - half) * scale) / scale };
    const auto snapped = topLeft + juce::Point<float> { half, half };

    // Opacity fades just the bitmap of a disabled knob; the arc and pointer show that state with
    // kDimInk.
    g.setOpacity (state.disabled ? 0.45f : 1.0f);
    g.drawImageTransformed (base,
                            juce::AffineTransform::scale (1.0f / scale).translated (topLeft.x, topLeft.y));
    g.setOpacity (1.0f);

    drawArc (g, snapped, geometry, proportion, state);
    drawPointer (g, snapped, geometry, proportion, state);
    drawRim (g, snapped, geometry, state);
}

void KnobPainter::ensureCache (const KnobGeometry& geometry, float scale)
{
    if (scale == cachedScale && geometry.diameter == cachedDiameter && finish == cachedFinish && base.isValid())
        return;

    cachedScale = scale;
    cachedDiameter = geometry.diameter;
    cachedFinish = finish;
    // Leaves room for the shadow plus 4 units on each side: a diameter of 60 with a shadow of 5
    // gives 78 units, or 117 pixels at scale 1.5.
    baseSide = std::ceil (geometry.diameter + 2.0f * (geometry.shadow + 4.0f));
    const int pixels = std::max (4, static_cast<int> (std::ceil (baseSide * scale)));
    base = juce::Image (juce::Image::ARGB, pixels, pixels, true);

    juce::Graphics g (base);
    g.addTransform (juce::AffineTransform::scale (scale));
    const juce::Point<float> c { baseSide / 2.0f, baseSide / 2.0f };
    paintBase (g, c, geometry);
    paintSheen (g, c, geometry);
}

void KnobPainter::paintBase (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry) const
{
    const float w = geometry.ringWidth;
    const float b = geometry.capRadius;
    const float s = geometry.shadow;

    const auto track = arc (c, geometry.ringRadius, startAngle, endAngle);
    stroke (g, track, juce::Colours::black.withAlpha (0.26f), w + 1.0f);
    stroke (g, track, juce::Colours::white.withAlpha (0.30f), std::max (0.45f * w, 1.0f));

    const float rr = b + s;
    const juce::Point<float> shadowCentre { c.x, c.y + 0.45f * s };
    juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.5f), shadowCentre, juce::Colours::transparentBlack,
                                 { c.x + rr, shadowCentre.y }, true);
    // Holds the shadow at full strength up to just inside the cap's edge, then lets it fade to
    // nothing at rr. With b 20 and s 4 the stop is 18.6 / 24 = 0.775; the 0.99 limit keeps it
    // before the final stop.
    const double q = juce::jlimit (0.0, 0.99, static_cast<double> (b - 0.35f * s) / static_cast<double> (rr));
    shadow.addColour (q, juce::Colours::black.withAlpha (0.5f));
    g.setGradientFill (shadow);
    g.fillEllipse (shadowCentre.x - rr, shadowCentre.y - rr, 2.0f * rr, 2.0f * rr);

    pearlDisc (g, c, b);
}

void KnobPainter::pearlDisc (juce::Graphics& g, juce::Point<float> c, float r) const
{
    juce::ColourGradient body (juce::Colour (0xffffffffu), { c.x - 0.35f * r, c.y - 0.45f * r },
                               juce::Colour (0xffd9dce2u), { c.x + 0.55f * r, c.y + 0.85f * r }, true);
    body.addColour (0.55, juce::Colour (0xfff3f4f6u));
    g.setGradientFill (body);
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x0affe9d2u), { c.x - r, c.y }, juce::Colour (0x0ad2e4ffu),
                                             { c.x + r, c.y }, false));
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);

    const float side = std::max (2.0f * r - 1.0f, 0.0f);
    juce::Path outline;
    outline.addEllipse (c.x - r + 0.5f, c.y - r + 0.5f, side, side);
    stroke (g, outline, juce::Colour (0xffb9bdc6u), 1.0f);
}

void KnobPainter::paintSheen (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry) const
{
    const float b = geometry.capRadius;

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.85f), { c.x - 0.4f * b, c.y - 0.55f * b },
                                             juce::Colours::white.withAlpha (0.0f), { c.x + 0.15f * b, c.y - 0.55f * b },
                                             true));
    const float side = std::max (2.0f * b - 2.0f, 0.0f);
    g.fillEllipse (c.x - b + 1.0f, c.y - b + 1.0f, side, side);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white, { c.x, c.y - b }, juce::Colours::white.withAlpha (0.0f),
                                             { c.x, c.y - 0.2f * b }, false));
    // Stroked directly because stroke() sets a colour, which would replace the gradient fill.
    g.strokePath (circle (c, b - 1.0f),
                  juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void KnobPainter::drawArc (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry, float proportion,
                           const State& state) const
{
    const float span = endAngle - startAngle;
    const float origin = bipolar ? startAngle + span / 2.0f : startAngle;
    const float angle = valueAngle (proportion);
    // At the origin there is no arc to show, and the rounded caps would otherwise leave a dot.
    if (std::abs (angle - origin) < 0.002f)
        return;

    // A bipolar value below the middle lies before the origin, so the ends are put in order:
    // proportion 0.25 gives an arc from 1.625 pi to 2 pi.
    const auto path = arc (c, geometry.ringRadius, std::min (angle, origin), std::max (angle, origin));
    const auto k = state.disabled ? kDimInk : (state.pressed ? accent.brighter (0.18f) : accent);

    if (! state.disabled)
        stroke (g, path, juce::Colours::black.withAlpha (0.30f), geometry.arcWidth + 1.6f);
    if (geometry.glowWidth > 0.0f && ! state.disabled)
        stroke (g, path, k.withAlpha (state.pressed ? 0.256f : (state.hover ? 0.2f : 0.16f)), geometry.glowWidth);
    stroke (g, path, k, geometry.arcWidth);
}

void KnobPainter::drawPointer (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry,
                               float proportion, const State& state) const
{
    const float angle = valueAngle (proportion);
    const float b = geometry.capRadius;
    juce::Path line;
    line.startNewSubPath (onRay (c, angle, geometry.pointerInner * b));
    line.lineTo (onRay (c, angle, geometry.pointerOuter * b));
    stroke (g, line, state.disabled ? kDimInk : kPointerInk, geometry.pointerWidth);
}

void KnobPainter::drawRim (juce::Graphics& g, juce::Point<float> c, const KnobGeometry& geometry,
                           const State& state) const
{
    // The outer edge of the ring is set by the wider of arc and track; the focus circle clears it
    // by 2.5 units and is drawn for a disabled knob too.
    const float outer = geometry.ringRadius + std::max (geometry.arcWidth, geometry.ringWidth) / 2.0f;
    if (state.hover && ! state.disabled)
        stroke (g, circle (c, geometry.capRadius), juce::Colours::white.withAlpha (state.pressed ? 0.18f : 0.10f), 1.0f);
    if (state.focused)
        stroke (g, circle (c, outer + 2.5f), accent.withAlpha (0.7f), 1.0f);
}
} // namespace dialcraft
