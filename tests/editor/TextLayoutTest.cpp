/*
 * Tests the placing of single lines of text around an anchor point. arrange lays out the glyphs,
 * measureLine gives the rectangle their ink covers, and drawLine paints the line and returns that
 * same rectangle. Horizontally the anchor is an edge or the centre of the glyph box, vertically it
 * is the middle of the capitals. The cases cover the cached cap height behind that centring, the
 * flags that count and those that do not, and empty text.
 */
#include "support/GuiTest.h"

#include "editor/TextLayout.h"
#include "editor/Theme.h"

namespace
{
using clx::ui::arrange;
using clx::ui::capHeight;
using clx::ui::measureLine;

class TextLayoutTest : public GuiTest
{
};

TEST_F (TextLayoutTest, CapHeightIsCachedPerThousandthOfAPixel)
{
    struct Case
    {
        const char* name;
        float first;
        float second;
        bool shared;
    };
    // The key is the height in thousandths, rounded: 10.0004 becomes 10000 like 10 itself, while
    // 10.001 becomes 10001 and is measured on its own.
    const Case cases[] = {
        { "10 and 10.0004 round to one key", 10.0f, 10.0004f, true },
        { "10 and 10.001 are different keys", 10.0f, 10.001f, false },
        { "bold 13 and 13.0003 share", 13.0f, 13.0003f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const float a = capHeight (clx::ui::font (c.first, false, 0.0f));
        const float b = capHeight (clx::ui::font (c.second, false, 0.0f));
        // Exact comparison is right here, because fonts with one key get the same stored number
        // back, not merely a close one.
        if (c.shared)
            EXPECT_EQ (a, b);
        else
            EXPECT_NE (a, b);
        EXPECT_GT (a, 0.4f * c.first);
        EXPECT_LT (a, 0.8f * c.first);
    }
}

TEST_F (TextLayoutTest, GlyphBoxFollowsTheHorizontalAnchor)
{
    struct Case
    {
        const char* name;
        juce::Justification justification;
        float expectedLeftOfBox; // relative to x, in units of the box width
    };
    // With a box 80 wide and x = 200, the left edge lies at 200, 120 or 160 for left, right and
    // centred. When right and centred are both set, centred wins.
    const Case cases[] = {
        { "left", juce::Justification::centredLeft, 0.0f },
        { "right", juce::Justification::centredRight, -1.0f },
        { "centred", juce::Justification::centred, -0.5f },
        { "right and centred counts as centred", juce::Justification (juce::Justification::right
                                                                      | juce::Justification::horizontallyCentred),
          -0.5f },
    };
    const auto font = clx::ui::font (14.0f, true, 0.0f);
    const float x = 200.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The text ends in a space and the box is taken without whitespace, so this also shows
        // that a trailing space does not push the visible text off its anchor.
        const auto box = arrange ("MEGA phone ", font, x, 50.0f, c.justification).getBoundingBox (0, -1, false);
        ASSERT_GT (box.getWidth(), 20.0f);
        EXPECT_NEAR (box.getX(), x + c.expectedLeftOfBox * box.getWidth(), 1.0e-3f);
    }
}

TEST_F (TextLayoutTest, SideBearingIsNotCompensated)
{
    const auto font = clx::ui::font (40.0f, false, 0.0f);
    // The ink of an H starts a little to the right of its glyph box. That gap is measured at the
    // origin and must reappear unchanged at x = 100.
    const auto atOrigin = measureLine ("H", font, 0.0f, 0.0f, juce::Justification::centredLeft);
    ASSERT_GT (atOrigin.getX(), 0.0f);

    const auto left = measureLine ("H", font, 100.0f, 0.0f, juce::Justification::centredLeft);
    EXPECT_NEAR (left.getX(), 100.0f + atOrigin.getX(), 1.0e-3f);

    // Right alignment puts the end of the glyph box on the anchor, not the end of the ink.
    const auto glyphBox = arrange ("H", font, 100.0f, 0.0f, juce::Justification::centredRight)
                              .getBoundingBox (0, -1, false);
    EXPECT_NEAR (glyphBox.getRight(), 100.0f, 1.0e-3f);
}

TEST_F (TextLayoutTest, CapitalsOfDifferentFontsCentreOnTheAnchor)
{
    struct Case
    {
        const char* name;
        float height;
        bool bold;
    };
    const Case cases[] = { { "small regular", 8.0f, false }, { "large bold", 31.0f, true }, { "odd size", 10.5f, true } };
    const float y = 77.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // H, E and X have flat tops and stand on the baseline, so the middle of their ink is the
        // middle of the cap height. The tolerance grows with the font: 0.62 pixels at height 31.
        const auto ink = measureLine ("HEX", clx::ui::font (c.height, c.bold, 0.0f), 10.0f, y,
                                      juce::Justification::centredLeft);
        EXPECT_NEAR (ink.getCentreY(), y, 0.02f * c.height);
    }
}

TEST_F (TextLayoutTest, VerticalJustificationFlagsAreIgnored)
{
    const auto font = clx::ui::font (12.0f, false, 0.0f);
    const auto top = measureLine ("HORN", font, 30.0f, 40.0f, juce::Justification::topLeft);
    const auto bottom = measureLine ("HORN", font, 30.0f, 40.0f, juce::Justification::bottomLeft);
    EXPECT_EQ (top, bottom);
}

TEST_F (TextLayoutTest, EmptyTextPlacesAndDrawsNothing)
{
    const auto font = clx::ui::font (12.0f, false, 0.0f);
    EXPECT_EQ (arrange ({}, font, 50.0f, 50.0f, juce::Justification::centred).getNumGlyphs(), 0);
    EXPECT_EQ (measureLine ({}, font, 50.0f, 50.0f, juce::Justification::centred), juce::Rectangle<float>());

    juce::Image image (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (image);
    EXPECT_EQ (clx::ui::drawLine (g, {}, font, 10.0f, 10.0f, juce::Justification::centred, juce::Colours::white),
               juce::Rectangle<float>());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
}

TEST_F (TextLayoutTest, DrawLineInksWhereMeasureLineSays)
{
    const auto font = clx::ui::font (20.0f, true, 0.0f);
    juce::Image image (juce::Image::ARGB, 200, 60, true);
    juce::Rectangle<float> drawn;
    {
        // The graphics context ends with this block, so drawing is finished before the pixels are
        // read.
        juce::Graphics g (image);
        drawn = clx::ui::drawLine (g, "HONK", font, 100.0f, 30.0f, juce::Justification::centred, juce::Colours::red);
    }
    EXPECT_EQ (drawn, measureLine ("HONK", font, 100.0f, 30.0f, juce::Justification::centred));

    int inside = 0, outside = 0;
    // One pixel of margin, rounded outwards, leaves room for antialiased edges.
    const auto area = drawn.expanded (1.0f).getSmallestIntegerContainer();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                ++(area.contains (x, y) ? inside : outside);
    // Without a lower limit, a line that painted nothing would pass the check below.
    EXPECT_GT (inside, 50);
    EXPECT_EQ (outside, 0);
}
} // namespace
