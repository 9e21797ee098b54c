/*
 * Paints the still picture of the horn on its plinth, back to front: room, plinth, stand, handle,
 * horn and mouth, so that each layer hides the joints of those before it. The painters share one
 * set of stage coordinates, 960 units wide and filled from y 40 to 544, and drawScene's transform
 * alone maps these to pixels. The horn's parts take their place from the rim constants through
 * alongAxis and section. Grain comes last, on the finished pixels.
 */
#include "Artwork.h"

namespace artwork
{
namespace
{
using juce::Colour;
using juce::ColourGradient;
using juce::Path;

// Both vectors have length 1 to within rounding (0.9945² + 0.105² is about 1), so a multiple of
// either is a distance in stage units. Change them as a pair, or they stop being at right angles.
const juce::Point<float> kAxis { 0.9945f, 0.105f };  // along the horn, towards the mouth
const juce::Point<float> kAcross { -0.105f, 0.9945f }; // perpendicular, downwards
constexpr float kThroatX = 318.0f, kPlinthY = 452.0f;

juce::Point<float> rimCentre() { return { kRimX, kRimY }; }

juce::Point<float> alongAxis (float x)
{
    // Dividing by kAxis.x makes the result's x the one asked for, not a distance along the slope:
    // 100 units left of the rim gives t = -100.55 and a point about 10.6 above the rim's centre.
    const float t = (x - kRimX) / kAxis.x;
    return rimCentre() + kAxis * t;
}

// An ellipse section of the horn, tilted like the rim, at a point of the axis.
Path section (juce::Point<float> centre, float a, float b)
{
    Path p;
    p.addEllipse (-a, -b, 2 * a, 2 * b);
    // The ellipse is built around the origin so that the rotation turns it about its own centre;
    // moving it first would swing it around the stage's corner.
    p.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (kRimTiltDegrees)).translated (centre));
    return p;
}

void fillBackground (juce::Graphics& g)
{
    // Colours outside a linear gradient's two points stay at the end colours, so the rows below
    // 470 keep the darker one.
    g.setGradientFill (ColourGradient (Colour (0xff16171b), 480, 40, Colour (0xff0b0c0e), 480, 470, false));
    g.fillRect (0, 40, 960, 504);

    // Warm spot from above, falling on the horn and the plinth.
    ColourGradient spot (Colour (0x3affd9a0), 500, 250, Colour (0x00ffd9a0), 500, 620, true);
    g.setGradientFill (spot);
    g.fillRect (0, 40, 960, 504);

    // Faint panels on the back wall.
    for (int i = 0; i < 13; ++i)
    {
        // The 13 lines run from x = 24 to 24 + 76 * 12 = 936, which leaves the same margin of 24
        // on both sides.
        const float x = 24.0f + 76.0f * (float) i;
        g.setGradientFill (ColourGradient (Colour (0x0cffffff), x, 60, Colour (0x00ffffff), x, 430, false));
        g.fillRect (x, 40.0f, 1.0f, 400.0f);
    }

    // Floor.
    g.setGradientFill (ColourGradient (Colour (0xff121214), 480, 440, Colour (0xff060607), 480, 544, false));
    g.fillRect (0.0f, 440.0f, 960.0f, 104.0f);
    g.setColour (Colour (0x14ffffff));
    g.fillRect (0.0f, 440.0f, 960.0f, 1.0f);
}

void drawPlinth (juce::Graphics& g)
{
    const juce::Rectangle<float> top (262, kPlinthY - 24, 396, 48);

    Path body;
    // The drum's side starts at the middle height of the top ellipse, where that is widest. The
    // ellipse is filled later and its lower half, down to y 476, covers the straight edge.
    body.addRectangle (top.getX(), top.getCentreY(), top.getWidth(), 544 - top.getCentreY());
    g.setGradientFill (ColourGradient (Colour (0xff26272a), top.getX(), 0, Colour (0xff0d0d0f), top.getRight(), 0, false));
    g.fillPath (body);
    // The same shape is filled again: the first pass shades it from left to right, this one
    // darkens it towards the bottom.
    g.setGradientFill (ColourGradient (Colour (0x00000000), 0, kPlinthY, Colour (0xc0000000), 0, 544, false));
    g.fillPath (body);

    // A thin accent band around the drum.
    g.setColour (Colour (0xffffc61a).withAlpha (0.55f));
    g.fillRect (top.getX(), kPlinthY + 34, top.getWidth(), 2.0f);

    g.setGradientFill (ColourGradient (Colour (0xff3a3936), top.getCentreX(), top.getY(), Colour (0xff1a1a1c), top.getCentreX(), top.getBottom(), false));
    g.fillEllipse (top);
    g.setColour (Colour (0x40ffffff));
    g.drawEllipse (top.reduced (0.5f), 1.0f);

    // The horn's shadow and the warm light spilling from the bell.
    g.setGradientFill (ColourGradient (Colour (0x90000000), 440, kPlinthY, Colour (0x00000000), 600, kPlinthY, true));
    g.fillEllipse (290, kPlinthY - 14, 300, 26);
    g.setGradientFill (ColourGradient (Colour (0x30ffc61a), 600, kPlinthY - 4, Colour (0x00ffc61a), 660, kPlinthY - 4, true));
    g.fillEllipse (520, kPlinthY - 18, 140, 30);
}

void drawStand (juce::Graphics& g)
{
    const float x = 432.0f;
    g.setGradientFill (ColourGradient (Colour (0xff4a4945), x - 5, 0, Colour (0xff111113), x + 6, 0, false));
    g.fillRoundedRectangle (x - 5, 320, 11, kPlinthY - 320, 3);
    // The foot is an ellipse from y 444 to 458 drawn over the rod, so it hides the rod's end at
    // 452.
    g.setGradientFill (ColourGradient (Colour (0xff3b3a37), 0, kPlinthY - 8, Colour (0xff141416), 0, kPlinthY + 6, false));
    g.fillEllipse (x - 34, kPlinthY - 8, 68, 14);
}

void drawHandle (juce::Graphics& g)
{
    Path grip;
    grip.startNewSubPath (372, 300);
    grip.lineTo (402, 304);
    grip.lineTo (396, 392);
    grip.quadraticTo (390, 402, 374, 398);
    grip.lineTo (360, 396);
    grip.closeSubPath();
    g.setGradientFill (ColourGradient (Colour (0xff34332f), 360, 330, Colour (0xff0c0c0d), 402, 340, false));
    g.fillPath (grip);
    g.setColour (Colour (0x22ffffff));
    // Seven grooves, from y 330 to 384; the next would be 393, past the limit.
    for (float y = 330; y < 390; y += 9)
        g.drawLine (366, y, 398, y + 1.5f, 1.0f);

    Path trigger;
    trigger.addRoundedRectangle (404, 308, 8, 26, 3);
    g.setColour (Colour (0xff1c1c1e));
    g.fillPath (trigger);
}

// Builds the horn's outline from 81 overlapping ellipses along the axis. They all wind the same
// way and a path fills by the non-zero rule by default, so they merge into one solid shape; with
// even-odd filling the overlaps would cut holes.
Path hornSilhouette()
{
    Path p;
    const int steps = 80;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / steps;
        const float x = kThroatX + t * (kRimX - 4.0f - kThroatX);
        // The exponent keeps the horn narrow near the throat and opens it late: halfway along,
        // flare is only about 0.33. The half-axes grow from 8 by 24 to kRimA - 4 by kRimB.
        const float flare = std::pow (t, 1.6f);
        p.addPath (section (alongAxis (x), 8.0f + flare * (kRimA - 12.0f), 24.0f + flare * (kRimB - 24.0f)));
    }
    return p;
}

void drawHorn (juce::Graphics& g)
{
    // The driver housing behind the throat.
    const auto back = alongAxis (292);
    Path housing;
    // Before it is turned, the housing reaches from x 248 to 322, four units past the throat at
    // 318, so the horn's body, filled later, covers the joint.
    housing.addRoundedRectangle (back.x - 44, back.y - 34, 74, 68, 14);
    housing.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (kRimTiltDegrees), back.x, back.y));
    g.setGradientFill (ColourGradient (Colour (0xff55534e), back.x, back.y - 34, Colour (0xff0e0e10), back.x, back.y + 36, false));
    g.fillPath (housing);
    g.setColour (Colour (0x30ffffff));
    g.strokePath (housing, juce::PathStrokeType (1.0f));

    const auto body = hornSilhouette();
    // The gradient runs across the axis, 80 units to each side, so lines of equal shade follow the
    // horn's slope.
    const auto top = alongAxis (440) - kAcross * 80.0f, bottom = alongAxis (440) + kAcross * 80.0f;
    ColourGradient metal (Colour (0xff9a9285), top.x, top.y, Colour (0xff09090a), bottom.x, bottom.y, false);
    metal.addColour (0.22, Colour (0xff4f4b45));
    metal.addColour (0.55, Colour (0xff252321));
    metal.addColour (0.9, Colour (0xff141313));
    g.setGradientFill (metal);
    g.fillPath (body);

    // Bands where the horn's sections join, on the side that faces us.
    for (float x : { 360.0f, 420.0f, 480.0f })
    {
        // The same t, flare and half-axes as in hornSilhouette. Change both together, or the bands
        // leave the horn's surface.
        const float t = (x - kThroatX) / (kRimX - 4.0f - kThroatX), flare = std::pow (t, 1.6f);
        Path band;
        // Arc angles run clockwise from the top, so 0 to pi is the right half of the ellipse,
        // towards the mouth.
        band.addCentredArc (0, 0, 8.0f + flare * (kRimA - 12.0f), 24.0f + flare * (kRimB - 24.0f), 0.0f,
                            0.0f, juce::MathConstants<float>::pi, true);
        band.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (kRimTiltDegrees)).translated (alongAxis (x)));
        g.setColour (Colour (0x30000000));
        g.strokePath (band, juce::PathStrokeType (2.0f));
        g.setColour (Colour (0x14ffffff));
        g.strokePath (band, juce::PathStrokeType (0.8f), juce::AffineTransform::translation (1.2f, 0.0f));
    }

    // A long highlight along the upper flank.
    Path sheen;
    sheen.startNewSubPath (alongAxis (330) - kAcross * 21.0f);
    sheen.quadraticTo (alongAxis (450) - kAcross * 48.0f, alongAxis (530) - kAcross * 92.0f);
    g.setColour (Colour (0x50fff4dc));
    g.strokePath (sheen, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawMouth (juce::Graphics& g)
{
    // Inside of the bell, darker towards the throat.
    ColourGradient inside (Colour (0xff020203), kRimX - 14, kRimY, Colour (0xff2c2a27), kRimX + 70, kRimY, true);
    g.setGradientFill (inside);
    g.fillPath (rimEllipse (-3.0f));

    g.setColour (Colour (0xff0a0a0b));
    // This centre stays on the axis: 18 units to the left, the axis has risen by about 1.9.
    g.fillPath (section ({ kRimX - 18, kRimY - 2 }, 16, 30));
    g.setColour (Colour (0x40ffc61a));
    g.strokePath (section ({ kRimX - 18, kRimY - 2 }, 16, 30), juce::PathStrokeType (1.2f));

    // The rim lip: bright on top where the spot catches it.
    const auto lip = rimEllipse();
    g.setGradientFill (ColourGradient (Colour (0xffd9d2c3), kRimX + 20, kRimY - kRimB, Colour (0xff2a2927), kRimX - 10, kRimY + kRimB, false));
    g.strokePath (lip, juce::PathStrokeType (5.0f));
    g.setColour (Colour (0x60000000));
    g.strokePath (rimEllipse (-3.5f), juce::PathStrokeType (1.0f));
}

// Shifts each pixel's brightness by -2 to 2. One n serves all three channels, so the three move
// together, and the fixed seed repeats the same grain on every run for the same size.
void addGrain (juce::Image& image)
{
    juce::Random random (0x5eed);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const int n = random.nextInt (5) - 2;
            // The sum is an int and is clamped before the cast: 1 - 2 gives 0 instead of wrapping
            // to 255.
            auto channel = [n] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, v + n); };
            pixels.setPixelColour (x, y, Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue())));
        }
}
} // namespace

juce::Image drawScene (int scale)
{
    juce::Image image (juce::Image::RGB, 960 * scale, 504 * scale, true);
    {
        juce::Graphics g (image);
        // Inside this block the painters work in stage units. The block ends the Graphics before
        // addGrain touches the pixels directly.
        g.addTransform (juce::AffineTransform::translation (0.0f, (float) -kSceneTop).scaled ((float) scale));
        fillBackground (g);
        drawPlinth (g);
        drawStand (g);
        drawHandle (g);
        drawHorn (g);
        drawMouth (g);

        // Vignette.
        ColourGradient vignette (Colour (0x00000000), 480, 300, Colour (0xb0000000), 0, 300, true);
        g.setGradientFill (vignette);
        g.fillRect (0, 40, 960, 504);
    }
    addGrain (image);
    return image;
}
} // namespace artwork
