/*
 * Tests sceneCrop, which takes an @1x and an @2x scene, an area in canvas units and a scale, and
 * returns the matching piece. The fixture makes two synthetic scenes whose colours encode their
 * own coordinates, so a wrong source or a shifted cut shows up in the pixels. The tests look first
 * at the choice of source and the size, then at missing scenes and an empty area, and last at
 * pixel-exact copies.
 */
#include "editor/SceneCrop.h"
#include "editor/Theme.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
using clx::ui::kStage;

// A scene whose every pixel says where it came from.
juce::Image patterned (int scale, juce::uint8 blue)
{
    juce::Image image (juce::Image::RGB, 960 * scale, 504 * scale, false);
    // Red repeats after 251 columns and green after 241 rows, so a cut that is off by a few pixels
    // cannot match by chance.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x % 251), (juce::uint8) (y % 241), blue));
    return image;
}

struct SceneCrop : ::testing::Test
{
    // Declared before the images, so JUCE is started before they are made and shut down after they
    // are gone.
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Image at1x = patterned (1, 10), at2x = patterned (2, 200);
};

TEST_F (SceneCrop, PicksTheSourceForTheScale)
{
    struct Case
    {
        const char* name;
        float scale;
        bool have1x, have2x;
        int width, height;
        juce::uint8 blue; // 10 from the @1x scene, 200 from the @2x scene
    };

    // kStage is 200 by 272 units, so 1.01 gives 202 by 274.72, which comes out as 275 rows. A
    // scale a hair above 1 stays with @1x, while 1.25 already takes @2x and shrinks it.
    const Case cases[] = {
        { "scale 1 from @1x", 1.0f, true, true, 200, 272, 10 },
        { "scale 1.01 still from @1x", 1.01f, true, true, 202, 275, 10 },
        { "scale 0.75 from @1x, scaled down", 0.75f, true, true, 150, 204, 10 },
        { "scale 1.25 from @2x", 1.25f, true, true, 250, 340, 200 },
        { "scale 2 from @2x", 2.0f, true, true, 400, 544, 200 },
        { "scale 2 without @2x falls back to @1x", 2.0f, true, false, 400, 544, 10 },
        { "scale 1 without @1x falls back to @2x", 1.0f, false, true, 200, 272, 200 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto crop = clx::ui::sceneCrop (c.have1x ? at1x : juce::Image(), c.have2x ? at2x : juce::Image(), kStage, c.scale);
        EXPECT_EQ (crop.getFormat(), juce::Image::RGB);
        EXPECT_EQ (crop.getWidth(), c.width);
        EXPECT_EQ (crop.getHeight(), c.height);
        // Blue is constant over a whole scene, so resampling leaves it unchanged and it still
        // names the source.
        EXPECT_EQ (crop.getPixelAt (c.width / 2, c.height / 2).getBlue(), c.blue);
    }
}

TEST_F (SceneCrop, WithoutAnySceneTheCropIsDarkAndNeverEmpty)
{
    const auto crop = clx::ui::sceneCrop ({}, {}, kStage, 2.0f);
    EXPECT_EQ (crop.getWidth(), 400);
    EXPECT_EQ (crop.getPixelAt (0, 0), juce::Colour (0xff0b0c0e));
    EXPECT_EQ (crop.getPixelAt (399, 543), juce::Colour (0xff0b0c0e));

    // An area without width or height still yields an image of one pixel.
    const auto tiny = clx::ui::sceneCrop (at1x, at2x, { 10, 50, 0, 0 }, 1.0f);
    EXPECT_EQ (tiny.getWidth(), 1);
    EXPECT_EQ (tiny.getHeight(), 1);
}

TEST_F (SceneCrop, AtScalesOneAndTwoItIsAnExactPixelCopy)
{
    const juce::Image real1x = clx::ui::image ("scene@1x.jpg"), real2x = clx::ui::image ("scene@2x.jpg");
    ASSERT_TRUE (real1x.isValid() && real2x.isValid());

    struct Case
    {
        const char* name;
        const juce::Image& source1x;
        const juce::Image& source2x;
        juce::Rectangle<int> area;
        int scale;
    };

    const Case cases[] = {
        { "pattern, stage at 1", at1x, at2x, kStage, 1 },
        { "pattern, stage at 2", at1x, at2x, kStage, 2 },
        { "pattern, logo slot at 2", at1x, at2x, { 300, 52, 360, 72 }, 2 },
        { "scene, stage at 1", real1x, real2x, kStage, 1 },
        { "scene, stage at 2", real1x, real2x, kStage, 2 },
        { "scene, whole body at 2", real1x, real2x, { 0, 40, 960, 504 }, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& source = c.scale == 1 ? c.source1x : c.source2x;
        const auto crop = clx::ui::sceneCrop (c.source1x, c.source2x, c.area, (float) c.scale);
        ASSERT_EQ (crop.getWidth(), c.area.getWidth() * c.scale);
        ASSERT_EQ (crop.getHeight(), c.area.getHeight() * c.scale);

        // The scenes start 40 units below the top of the canvas, so the logo slot at scale 2
        // begins at source column 300 * 2 = 600 and row (52 - 40) * 2 = 24.
        const int x0 = c.area.getX() * c.scale, y0 = (c.area.getY() - 40) * c.scale;
        int differing = 0;
        for (int y = 0; y < crop.getHeight(); ++y)
            for (int x = 0; x < crop.getWidth(); ++x)
                differing += crop.getPixelAt (x, y) != source.getPixelAt (x0 + x, y0 + y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}
} // namespace
