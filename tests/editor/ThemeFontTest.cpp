/*
 * Tests how the theme loads the embedded DM Sans faces, builds fonts from them and finds images by
 * file name. A face is loaded on first use and then shared by the theme's fonts and the knob kit,
 * until JUCE shuts down and releases it. The tests therefore compare face pointers and reference
 * counts, not just names. The shut-down test starts and stops JUCE itself and so does without the
 * fixture.
 */
#include "editor/Theme.h"
#include "editor/widgets/KitKnob.h"

#include <gtest/gtest.h>

namespace
{
struct ThemeFont : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
};

TEST_F (ThemeFont, EmbeddedFacesLoadOnceAndAreCached)
{
    for (bool bold : { false, true })
    {
        SCOPED_TRACE (bold ? "bold" : "regular");
        auto face = clx::ui::typeface (bold);
        ASSERT_NE (face, nullptr);
        EXPECT_EQ (face->getName(), "DM Sans");
        EXPECT_EQ (face->getStyle(), bold ? "Bold" : "Regular");
        EXPECT_EQ (clx::ui::typeface (bold).get(), face.get());
    }
}

TEST_F (ThemeFont, FontsUseTheFaceHeightAndTracking)
{
    struct Case
    {
        const char* name;
        float height;
        bool bold;
        float tracking;
        float kerning;
    };

    // Tracking is given in pixels, but JUCE wants kerning as a share of the font height: 2.8 / 20
    // = 0.14.
    const Case cases[] = {
        { "no tracking sets no kerning", 12.0f, false, 0.0f, 0.0f },
        { "tracking per height", 10.0f, true, 0.4f, 0.04f },
        { "menu header", 20.0f, true, 2.8f, 0.14f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto f = clx::ui::font (c.height, c.bold, c.tracking);
        // The same pointer shows that the font carries the embedded face and was not looked up by
        // name among the system's fonts.
        EXPECT_EQ (f.getTypefacePtr().get(), clx::ui::typeface (c.bold).get());
        EXPECT_FLOAT_EQ (f.getHeight(), c.height);
        EXPECT_FLOAT_EQ (f.getExtraKerningFactor(), c.kerning);
    }
}

TEST_F (ThemeFont, MissingFileLeavesTheSlotEmptyAndTriesAgain)
{
    juce::Typeface::Ptr slot;
    // A failed load must not fill the slot, or the second call would find it taken and never read
    // the good file.
    EXPECT_EQ (clx::ui::detail::loadTypeface (slot, "DMSans-Missing.ttf"), nullptr);
    EXPECT_EQ (slot, nullptr);

    EXPECT_NE (clx::ui::detail::loadTypeface (slot, "DMSans-Bold.ttf"), nullptr);
    EXPECT_NE (slot, nullptr);
}

TEST_F (ThemeFont, WithoutAFaceTheFontIsJucesDefault)
{
    for (bool bold : { false, true })
    {
        SCOPED_TRACE (bold ? "bold" : "regular");
        // Without a face, weight has to come from the font's own bold flag, while height and
        // kerning are worked out as usual.
        const auto f = clx::ui::detail::makeFont (nullptr, 10.0f, bold, 0.4f);
        EXPECT_EQ (f.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_EQ (f.isBold(), bold);
        EXPECT_FLOAT_EQ (f.getHeight(), 10.0f);
        EXPECT_FLOAT_EQ (f.getExtraKerningFactor(), 0.04f);
    }
}

// A host may load, unload and load the plug-in again in one process: JUCE's shut-down releases the
// faces, the theme's and the knob kit's, and the next use makes them afresh.
TEST (ThemeFontShutDown, ReleasesTheFacesAndTheNextUseMakesThemAgain)
{
    // These outlive the first JUCE session on purpose. While they hold the old faces, no new face
    // can get the same address, so the pointer comparison further down is sound.
    juce::Typeface::Ptr regular, bold;
    {
        // This is the last initialiser alive when the block ends, so leaving the block runs JUCE's
        // shut-down.
        juce::ScopedJuceInitialiser_GUI gui;
        regular = clx::ui::typeface (false);
        bold = clx::ui::typeface (true);
        ASSERT_NE (regular, nullptr);
        ASSERT_NE (bold, nullptr);
        ASSERT_EQ (clx::ui::kitFonts().regular, regular);
        ASSERT_EQ (clx::ui::kitFonts().bold, bold);
    }
    EXPECT_EQ (regular->getReferenceCount(), 1) << "only this test still holds the regular face";
    EXPECT_EQ (bold->getReferenceCount(), 1) << "only this test still holds the bold face";

    juce::ScopedJuceInitialiser_GUI gui;
    for (bool isBold : { false, true })
    {
        SCOPED_TRACE (isBold ? "bold" : "regular");
        const auto face = clx::ui::typeface (isBold);
        ASSERT_NE (face, nullptr);
        EXPECT_NE (face, isBold ? bold : regular) << "made again";
        EXPECT_EQ (face->getStyle(), isBold ? "Bold" : "Regular");
        EXPECT_EQ (isBold ? clx::ui::kitFonts().bold : clx::ui::kitFonts().regular, face);
    }
}

TEST_F (ThemeFont, ImagesByFileName)
{
    EXPECT_FALSE (clx::ui::image ("no-such-picture.png").isValid());
    EXPECT_FALSE (clx::ui::image ("DMSans-Regular.ttf").isValid()) << "a font is no image";
}
} // namespace
