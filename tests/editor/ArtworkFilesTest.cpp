/*
 * Checks the artwork that the theme hands out by file name, as decoded images and as raw bytes.
 * Pixel tests go through clx::ui::image, while the format checks and the logo read
 * clx::ui::resource, since a decoded image no longer tells how its file was encoded. The tests
 * share only the fixture's JUCE set-up and don't depend on each other's order.
 */
#include "editor/Theme.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct ArtworkFiles : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
};

// Unsigned bytes matter here: where char is signed, 0xff reads as -1 and the marker search below
// would never match.
const unsigned char* bytesOf (const char* fileName, int& size)
{
    return reinterpret_cast<const unsigned char*> (clx::ui::resource (fileName, size));
}

TEST_F (ArtworkFiles, ImagesDecodeAtTheirSizesAndForms)
{
    struct Case
    {
        const char* fileName;
        int width, height;
        bool png;
    };

    const Case cases[] = {
        { "quorvane-wordmark-white.png", 987, 101, true },
        { "scene@1x.jpg", 960, 504, false },
        { "scene@2x.jpg", 1920, 1008, false },
        { "rimglow@1x.png", 200, 272, true },
        { "rimglow@2x.png", 400, 544, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        const auto image = clx::ui::image (c.fileName);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        EXPECT_EQ (image.hasAlphaChannel(), c.png);

        int size = 0;
        const auto* data = bytesOf (c.fileName, size);
        // Keeps the fixed offsets read below, up to 25, inside the data.
        ASSERT_GT (size, 32);

        if (c.png)
        {
            // A PNG starts with an 8-byte signature and a 4-byte chunk length, so the first
            // chunk's type is at 12 and its data at 16. Width and height take 8 bytes, which puts
            // the bit depth at 24 and the colour type at 25.
            EXPECT_EQ (std::memcmp (data + 12, "IHDR", 4), 0);
            EXPECT_EQ (data[24], 8) << "8 bits per channel";
            EXPECT_EQ (data[25], 6) << "RGBA";
        }
        else
        {
            bool progressive = false;
            // FF C2 marks a progressive frame. Two bytes of length, one of precision and four of
            // size follow it, so the component count is 9 bytes from the marker's start. A chance
            // FF C2 without a 3 there doesn't end the scan.
            for (int i = 0; i + 9 < size && ! progressive; ++i)
                if (data[i] == 0xff && data[i + 1] == 0xc2)
                    progressive = data[i + 9] == 3; // three components
            EXPECT_TRUE (progressive) << "a progressive JPEG with three components";
        }
    }
}

TEST_F (ArtworkFiles, WordmarkIsWhiteInkOnClear)
{
    const auto image = clx::ui::image ("quorvane-wordmark-white.png");
    ASSERT_TRUE (image.isValid());
    int inked = 0, notWhite = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            inked += c.getAlpha() > 0 ? 1 : 0;
            if (c.getAlpha() >= 128 && juce::jmin (c.getRed(), c.getGreen(), c.getBlue()) < 250)
                ++notWhite;
        }

    EXPECT_EQ (notWhite, 0);
    const int all = image.getWidth() * image.getHeight();
    // For 987 x 101 pixels all is 99687, so between 19938 and 79748 pixels must carry ink: an
    // empty image and a filled one both fail.
    EXPECT_GT (inked, all / 5);
    EXPECT_LT (inked, all * 4 / 5);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

TEST_F (ArtworkFiles, RimGlowLiesOnTheBellsRim)
{
    const auto glow = clx::ui::image ("rimglow@1x.png");
    ASSERT_TRUE (glow.isValid());

    // The rim, in stage pixels: centre (95.54, 142.74), semi-axes 70.4 and 101.2, tilted 6 degrees.
    const auto onRim = [] (float degrees)
    {
        // The angle is the ellipse's parameter: the point is found on the upright ellipse, then
        // turned by the tilt, clockwise as y grows downward. For 0 degrees, ex is 70.4 and ey 0,
        // which lands on (166, 150).
        const float t = juce::degreesToRadians (degrees), tilt = juce::degreesToRadians (6.03f);
        const float ex = 70.4f * std::cos (t), ey = 101.2f * std::sin (t);
        return juce::Point<int> (juce::roundToInt (95.54f + ex * std::cos (tilt) - ey * std::sin (tilt)),
                                 juce::roundToInt (142.74f + ex * std::sin (tilt) + ey * std::cos (tilt)));
    };

    for (float degrees : { 0.0f, 60.0f, 135.0f, 200.0f, 270.0f })
    {
        SCOPED_TRACE (degrees);
        const auto p = onRim (degrees);
        EXPECT_GT (glow.getPixelAt (p.x, p.y).getAlpha(), 200);
    }

    EXPECT_EQ (glow.getPixelAt (2, 2).getAlpha(), 0) << "the stage's corners stay clear";
    EXPECT_EQ (glow.getPixelAt (197, 269).getAlpha(), 0);
}

TEST_F (ArtworkFiles, LogoHasTheThreeClosedPolygonPaths)
{
    int size = 0;
    const char* data = clx::ui::resource ("brayola-logo.svg", size);
    ASSERT_NE (data, nullptr);
    const std::string text (data, (size_t) size);
    EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), 6);
    // The note is looked for in the raw text because JUCE's parser drops comments.
    EXPECT_NE (text.find ("<!--"), std::string::npos) << "the design note";

    const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("svg"));
    EXPECT_EQ (xml->getStringAttribute ("viewBox"), "0 0 360 72");
    EXPECT_EQ (xml->getStringAttribute ("width"), "360");
    EXPECT_EQ (xml->getStringAttribute ("height"), "72");

    struct Case
    {
        const char* id;
        const char* fill;
        const char* opacity;
        juce::Rectangle<float> bounds;
    };

    const Case cases[] = {
        { "letters", "#ffffff", "", { 12.0f, 14.5f, 336.0f, 43.0f } },
        { "accent", "#ffcc00", "", { 226.0f, 34.0f, 41.0f, 4.0f } },
        { "light", "#ffcc00", "0", { 226.0f, 34.0f, 41.0f, 4.0f } },
    };

    // The cases follow document order: each pass moves on to the next path sibling, a missing one
    // stops at the assert in the loop, and a surplus one fails the check after it.
    auto* path = xml->getChildByName ("path");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        ASSERT_NE (path, nullptr);
        EXPECT_EQ (path->getStringAttribute ("id"), c.id);
        EXPECT_EQ (path->getStringAttribute ("fill"), c.fill);
        EXPECT_EQ (path->getStringAttribute ("fill-opacity"), c.opacity);

        const auto d = path->getStringAttribute ("d");
        EXPECT_TRUE (d.containsOnly ("MLZ 0123456789.")) << "absolute M, L and Z only";
        EXPECT_TRUE (d.trimEnd().endsWith ("Z"));
        EXPECT_EQ (d.retainCharacters ("M").length(), d.retainCharacters ("Z").length()) << "every polygon closed";
        EXPECT_EQ (juce::Drawable::parseSVGPath (d).getBounds(), c.bounds);

        path = path->getNextElementWithTagName ("path");
    }
    EXPECT_EQ (path, nullptr);
}
} // namespace
