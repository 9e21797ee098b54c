/*
 * Draws the glow around the horn's rim on a transparent image: the rim is stroked in white and
 * blurred, and the blur's alpha then masks the accent colour. Light in the mouth and a thin bright
 * line on the rim go over it.
 */
#include "Artwork.h"

#include "editor/Theme.h"

namespace artwork
{
juce::Image drawRimGlow (int scale)
{
    const auto s = (float) scale;
    // The shift comes before the scaling, so 448 and 164 are unscaled stage units: at scale 2,
    // stage point (458, 164) lands on pixel (20, 0).
    const auto toStage = juce::AffineTransform::translation (-448.0f, -164.0f).scaled (s);
    const int w = 200 * scale, h = 272 * scale;

    juce::Image ring (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (ring);
        g.setColour (juce::Colours::white);
        g.strokePath (rimEllipse(), juce::PathStrokeType (9.0f * s), toStage);
    }
    const auto halo = blurred (ring, 14.0f * s);

    juce::Image glow (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (glow);
        g.setColour (clx::ui::col::accent);
        // Drawn twice to deepen the halo: with an opaque accent, coverage 0.5 becomes 0.75.
        g.drawImageAt (halo, 0, 0, true);
        g.drawImageAt (halo, 0, 0, true);

        // Light thrown into the mouth.
        auto mouth = rimEllipse (-4.0f);
        mouth.applyTransform (toStage);
        const auto c = juce::Point<float> (kRimX - 448.0f, kRimY - 164.0f) * s;
        g.setGradientFill (juce::ColourGradient (clx::ui::col::accent.withAlpha (0.0f), c.x - 10 * s, c.y,
                                                 clx::ui::col::accent.withAlpha (0.35f), c.x + 70 * s, c.y, true));
        g.fillPath (mouth);

        g.setColour (juce::Colour (0xfffff3c4));
        g.strokePath (rimEllipse(), juce::PathStrokeType (2.2f * s), toStage);
    }
    return glow;
}
} // namespace artwork
