/*
 * Places, measures and draws single lines of text by the outlines of their glyphs. arrange does
 * all the positioning, with capHeight giving the vertical offset; measureLine and drawLine both go
 * through it, so the bounds one reports match what the other draws.
 */
#include "editor/TextLayout.h"

#include "editor/ShutdownHeld.h"

#include <map>
#include <utility>

namespace clx::ui
{
namespace
{
juce::Rectangle<float> outlineBounds (const juce::GlyphArrangement& glyphs)
{
    juce::Path path;
    glyphs.createPath (path);
    return path.getBounds();
}
} // namespace

float capHeight (const juce::Font& font)
{
    // Keyed by typeface address, so it goes with the typefaces: one made after JUCE's shut-down may
    // take a released one's address.
    auto& cache = heldUntilShutdown ([] { return std::map<std::pair<const void*, int>, float>(); });
    // An integer key avoids comparing floats: a height of 12.5 becomes 12500.
    const auto key = std::make_pair (static_cast<const void*> (font.getTypefacePtr().get()),
                                     juce::roundToInt (font.getHeight() * 1000.0f));
    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    // H has a flat top and foot, so its outline is as tall as a capital without the overshoot of
    // round letters.
    juce::GlyphArrangement letter;
    letter.addLineOfText (font, "H", 0.0f, 0.0f);
    const float height = outlineBounds (letter).getHeight();
    cache.emplace (key, height);
    return height;
}

juce::GlyphArrangement arrange (const juce::String& text, const juce::Font& font, float x, float y,
                                juce::Justification justification)
{
    const float cap = capHeight (font);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    // Whitespace is left out of the width, so trailing spaces do not shift centred or
    // right-aligned text.
    const float width = glyphs.getBoundingBox (0, -1, false).getWidth();

    float dx = x;
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        dx = x - width / 2.0f;
    else if (justification.testFlags (juce::Justification::right))
        dx = x - width;

    // The baseline goes half a capital below y: with y 20 and capitals 8 high it is at 24, and
    // they span 16 to 24.
    glyphs.moveRangeOfGlyphs (0, -1, dx, y + cap / 2.0f);
    return glyphs;
}

juce::Rectangle<float> measureLine (const juce::String& text, const juce::Font& font, float x, float y,
                                    juce::Justification justification)
{
    return outlineBounds (arrange (text, font, x, y, justification));
}

juce::Rectangle<float> drawLine (juce::Graphics& g, const juce::String& text, const juce::Font& font, float x,
                                 float y, juce::Justification justification, juce::Colour colour)
{
    const auto glyphs = arrange (text, font, x, y, justification);
    g.setColour (colour);
    glyphs.draw (g);
    return outlineBounds (glyphs);
}
} // namespace clx::ui
