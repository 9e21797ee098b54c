/*
 * Renders the word in white on a transparent image of fixed size. It searches for the letter
 * spacing that gives the outline the proportions of the padded area, so that the final uniform
 * scaling fills it in both directions.
 */
#include "Artwork.h"

#include "editor/Theme.h"

namespace artwork
{
namespace
{
juce::Path outline (float kerning)
{
    auto f = clx::ui::font (100.0f, true, 0.0f);
    f.setExtraKerningFactor (kerning);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (f, "QUORVANE", 0.0f, 0.0f);
    juce::Path p;
    glyphs.createPath (p);
    return p;
}
} // namespace

juce::Image drawWordmark()
{
    constexpr int w = 987, h = 101;
    constexpr float pad = 1.0f;
    const float wanted = (w - 2 * pad) / (h - 2 * pad);

    // Wide tracking until the word has the wordmark's proportions.
    float lo = 0.0f, hi = 1.5f;
    // More tracking widens the word but leaves its height, so the ratio rises with kerning and
    // bisection works. The target is 985 / 99, about 9.95; forty halvings of 1.5 exhaust float
    // precision.
    for (int i = 0; i < 40; ++i)
    {
        const float mid = 0.5f * (lo + hi);
        const auto b = outline (mid).getBounds();
        (b.getWidth() / b.getHeight() < wanted ? lo : hi) = mid;
    }

    auto p = outline (lo);
    p.applyTransform (p.getTransformToScaleToFit ({ pad, pad, w - 2 * pad, h - 2 * pad }, true));

    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillPath (p);
    return image;
}
} // namespace artwork
