// The canvas of a real editor painted alone into images: which bands a clip paints, the scene crop at
// the display's pixel density, the gradient without scene pictures, the header title and the footer texts.
#include "support/EditorFixture.h"
#include "support/PictureFiles.h"

#include "editor/SceneCrop.h"
#include "editor/TextLayout.h"
#include "editor/Theme.h"

#include <cmath>

namespace
{
// The canvas painted on its own into a transparent image of `scale` pixels per canvas unit.
juce::Image paintCanvas (clx::Editor::Canvas& canvas, juce::Rectangle<int> clip, float scale = 1.0f)
{
    // Starts fully transparent, so alpha 0 later means that nothing was painted there. At scale
    // 1.25 the image is 1200 x 750.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (960.0f * scale), juce::roundToInt (600.0f * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Comes after the scale, so the clip is given in canvas units at any pixel density.
    g.reduceClipRegion (clip);
    // Calls only the canvas's own paint, so components placed on it do not show in the image.
    canvas.paint (g);
    return image;
}

juce::Colour pixelAt (const juce::Image& image, juce::Point<int> p)
{
    return image.getPixelAt (p.x, p.y);
}

// The three bands meet without a gap or overlap: 40 + 504 + 56 is the canvas height of 600.
const juce::Rectangle<int> kHeader{ 0, 0, 960, 40 }, kBody{ 0, 40, 960, 504 }, kFooter{ 0, 544, 960, 56 };

// A clip and the bands that must paint for it. The name also becomes the test's name, so it has to
// be unique and without spaces.
struct BandCase
{
    const char* name;
    juce::Rectangle<int> clip;
    bool body, header, footer;
};

void PrintTo (const BandCase& c, std::ostream* os)
{
    *os << c.name;
}

// The mixed clips straddle an edge: 30 to 50 crosses the header's end at 40, and 500 to 560 the
// footer's start at 544. Clips within the stage or the badge lie in the body's band and yet expect
// no paint.
const BandCase kBandCases[] {
    { "wholeCanvas", { 0, 0, 960, 600 }, true, true, true },
    { "headerOnly", { 0, 0, 960, 40 }, false, true, false },
    { "headerKeysStrip", { 700, 7, 98, 26 }, false, true, false },
    { "bodyOnly", { 0, 200, 300, 100 }, true, false, false },
    { "headerAndBody", { 0, 30, 960, 20 }, true, true, false },
    { "footerOnly", { 0, 544, 960, 56 }, false, false, true },
    { "footValueStrip", { 342, 585, 60, 14 }, false, false, true },
    { "bodyAndFooter", { 100, 500, 300, 60 }, true, false, true },
    { "insideStage", { 460, 200, 100, 100 }, false, false, false },
    { "wholeStage", clx::ui::kStage, false, false, false },
    { "insideBadge", { 310, 60, 100, 40 }, false, false, false },
    { "wholeBadge", { 300, 52, 360, 72 }, false, false, false },
};

class CanvasBands : public EditorTest, public ::testing::WithParamInterface<BandCase>
{
};

// Bands outside the clip leave no pixels, so the crop and the footer texts, which only a band's paint
// makes, show which bands ran; inside the clip every painted band is opaque.
TEST_P (CanvasBands, PaintsOnlyTheBandsTheClipTouches)
{
    const auto& c = GetParam();
    auto& canvas = open().logicalCanvas;
    // Has to come before the checks, as the crop and the footer texts they read are made by this
    // paint.
    const auto image = paintCanvas (canvas, c.clip);

    const struct
    {
        const char* name;
        juce::Rectangle<int> band;
        bool painted;
    } bands[] { { "body", kBody, c.body }, { "header", kHeader, c.header }, { "footer", kFooter, c.footer } };

    for (const auto& b : bands)
    {
        // The sample is taken where clip and band meet. For the clip from 30 to 50 the header is
        // read at (480, 35) and the body at (480, 45).
        const auto overlap = c.clip.getIntersection (b.band);
        if (overlap.isEmpty())
            continue;
        const auto alpha = pixelAt (image, overlap.getCentre()).getAlpha();
        EXPECT_EQ (alpha, b.painted ? 255 : 0) << b.name;
    }
    // GoogleTest builds a new fixture for each case, so a crop found here does not stem from
    // another case's clip.
    EXPECT_EQ (canvas.bodyCropImage.isValid(), c.body);
    EXPECT_EQ (editor->footTexts[0].isNotEmpty(), c.footer);
}

INSTANTIATE_TEST_SUITE_P (Clips, CanvasBands, ::testing::ValuesIn (kBandCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// The expected crop in pixels, `top` being the image row where the body begins. At 1.5 that is
// 1440 x 756 from row 60.
struct CropCase
{
    const char* name;
    float scale;
    int width, height, top;
};

void PrintTo (const CropCase& c, std::ostream* os)
{
    *os << c.name;
}

class CanvasCrop : public EditorTest, public ::testing::WithParamInterface<CropCase>
{
};

// Compares three things pixel by pixel: a crop computed here, the one the canvas keeps, and what
// it painted. Then it checks when the kept crop is reused and when it is made anew.
TEST_P (CanvasCrop, DrawsTheSceneCropPixelForPixelAtTheBody)
{
    const auto& c = GetParam();
    auto& canvas = open().logicalCanvas;
    const auto image = paintCanvas (canvas, kBody, c.scale);

    const auto& crop = canvas.bodyCropImage;
    // Stops the test on a wrong size, since the pixel positions below are worked out from the
    // expected one.
    ASSERT_EQ (crop.getWidth(), c.width);
    ASSERT_EQ (crop.getHeight(), c.height);
    EXPECT_FLOAT_EQ (canvas.bodyCropScale, c.scale);

    const auto expected = clx::ui::sceneCrop (canvas.scene1x, canvas.scene2x, kBody, c.scale);
    // Left and right of the embossed subtitle, which lies over the crop's middle.
    for (const int x : { 20, c.width - 20 })
        for (const int row : { 0, c.height / 2, c.height - 1 })
        {
            EXPECT_EQ (crop.getPixelAt (x, row), expected.getPixelAt (x, row)) << x << ", " << row;
            // Row 0 of the crop must land exactly on row `top` of the image; an offset or a second
            // scaling would show here.
            EXPECT_EQ (image.getPixelAt (x, c.top + row), crop.getPixelAt (x, row)) << x << ", " << row;
        }
    EXPECT_EQ (image.getPixelAt (20, c.top - 1).getAlpha(), 0) << "nothing above the body";

    // The address of the pixels, not their content, so the next check tells a reused crop from an
    // equal one made again.
    const auto* made = crop.getPixelData();
    paintCanvas (canvas, kBody, c.scale);
    EXPECT_EQ (canvas.bodyCropImage.getPixelData(), made) << "same density, same crop";

    // A new density must replace the crop: going from 1 to 1.25 makes it 1200 pixels wide.
    paintCanvas (canvas, kBody, c.scale + 0.25f);
    EXPECT_EQ (canvas.bodyCropImage.getWidth(), juce::roundToInt (960.0f * (c.scale + 0.25f)));
    EXPECT_FLOAT_EQ (canvas.bodyCropScale, c.scale + 0.25f);
}

const CropCase kCropCases[] {
    { "scale1", 1.0f, 960, 504, 40 },
    { "scale1_5", 1.5f, 1440, 756, 60 },
    { "scale2", 2.0f, 1920, 1008, 80 },
};

INSTANTIATE_TEST_SUITE_P (PixelScales, CanvasCrop, ::testing::ValuesIn (kCropCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// The ink of the embossed subtitle in the body, in canvas pixels.
juce::Rectangle<int> descriptorInk()
{
    // The centre 481.08 is the canvas middle, 480, plus half of the 2.16 given to the font.
    // Rounded outwards to whole pixels, so edge pixels count too.
    return clx::ui::measureLine ("VOICE MEGAPHONE EFFECT", clx::ui::font (12.0f, true, 2.16f), 481.08f, 136.0f,
                                 juce::Justification::horizontallyCentred)
        .getSmallestIntegerContainer();
}

struct MissingCase
{
    const char* name;
    bool drop1x, drop2x;
};

void PrintTo (const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CanvasWithoutScene : public EditorTest, public ::testing::WithParamInterface<MissingCase>
{
};

// Losing either one of the two pictures is enough for the fallback, not only losing both.
TEST_P (CanvasWithoutScene, FallsBackToTheDarkGradientUnderTheSubtitle)
{
    const auto& c = GetParam();
    auto& canvas = open().logicalCanvas;
    // Cleared before paintCanvas, whose paint of the body would otherwise make a crop from them.
    if (c.drop1x)
        canvas.scene1x = {};
    if (c.drop2x)
        canvas.scene2x = {};

    const auto image = paintCanvas (canvas, { 0, 0, 960, 600 });
    EXPECT_FALSE (canvas.bodyCropImage.isValid());

    // All three points are at x 10, far left of the subtitle, and run from near the body's top to
    // 4 rows above its end at 544.
    const auto top = image.getPixelAt (10, 80), bottom = image.getPixelAt (10, 540),
               middle = image.getPixelAt (10, 310);
    EXPECT_EQ (top, juce::Colour (0xff1b1c20));
    EXPECT_NEAR (bottom.getRed(), 0x07, 1);
    EXPECT_NEAR (bottom.getBlue(), 0x09, 1);
    EXPECT_EQ (bottom.getAlpha(), 255);
    // The middle must lie strictly between the ends, which one flat colour would not satisfy.
    EXPECT_GT (middle.getRed(), bottom.getRed());
    EXPECT_LT (middle.getRed(), top.getRed());

    EXPECT_GT (brightest (image, descriptorInk()), 120) << "the subtitle is still embossed";
    EXPECT_EQ (image.getPixelAt (10, 20), clx::ui::col::black) << "the header is unaffected";
}

const MissingCase kMissingCases[] {
    { "no1x", true, false },
    { "no2x", false, true },
    { "neither", true, true },
};

INSTANTIATE_TEST_SUITE_P (Scenes, CanvasWithoutScene, ::testing::ValuesIn (kMissingCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// A parameter, the value to set and the text expected; `index` picks the knob's place in both
// kFootX and footTexts.
struct FootCase
{
    const char* name;
    const char* id;
    float value;
    int index;
    const char* text;
};

void PrintTo (const FootCase& c, std::ostream* os)
{
    *os << c.name;
}

class CanvasFooter : public EditorTest, public ::testing::WithParamInterface<FootCase>
{
};

TEST_P (CanvasFooter, PaintsAndKeepsTheFootValueText)
{
    const auto& c = GetParam();
    auto& e = open();
    auto& p = param (c.id);
    // The value takes the host's way in, as a proportion from 0 to 1, and has to have reached the
    // knob before the paint reads it.
    p.setValueNotifyingHost (p.convertTo0to1 (c.value));
    ASSERT_FLOAT_EQ ((float) e.footKnob (c.id)->getValue(), c.value);

    const float x = clx::kFootX[c.index];
    // Clips to the value's own strip, 60 wide around the knob's centre, so the text must be made
    // even when only that strip is repainted.
    const auto image = paintCanvas (e.logicalCanvas, { juce::roundToInt (x) - 30, 585, 60, 14 });
    EXPECT_EQ (e.footTexts[(size_t) c.index], c.text);

    const auto ink = clx::ui::measureLine (c.text, clx::ui::font (8.0f, false, 0.7f), x, 591.5f,
                                           juce::Justification::horizontallyCentred);
    // Looks only where the measured line should be, so text drawn in another place fails although
    // the string is right.
    EXPECT_GT (brightest (image, ink.getSmallestIntegerContainer()), 90);
}

// Ties go different ways: decibels round away from zero (3.25 to +3.3, -3.25 to -3.3), the mix to
// the even number (98.5 to 98). Both 3.25 and 98.5 are exact in binary, so they are real ties.
const FootCase kFootCases[] {
    { "inputRoundsUp", "input", 3.25f, 1, "+3.3 DB" },    { "inputZero", "input", 0.0f, 1, "0.0 DB" },
    { "outputNegative", "output", -3.25f, 2, "-3.3 DB" }, { "outputLowest", "output", -24.0f, 2, "-24.0 DB" },
    { "mixRoundsUp", "mix", 99.6f, 0, "100 %" },          { "mixHalfToEven", "mix", 98.5f, 0, "98 %" },
};

INSTANTIATE_TEST_SUITE_P (Values, CanvasFooter, ::testing::ValuesIn (kFootCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EditorTest, FooterShowsTheCaptionsOverTheRule)
{
    auto& e = open();
    const auto image = paintCanvas (e.logicalCanvas, kFooter);
    // In the order of kFootX and footTexts: mix, input, output.
    const char* captions[] { "MIX", "INPUT", "OUTPUT" };
    for (int i = 0; i < 3; ++i)
    {
        const auto ink = clx::ui::measureLine (captions[i], clx::ui::font (8.5f, true, 0.7905f), clx::kFootX[i], 552.5f,
                                               juce::Justification::horizontallyCentred);
        EXPECT_GT (brightest (image, ink.getSmallestIntegerContainer()), 160) << captions[i];
    }
    EXPECT_EQ (e.footTexts[0], "100 %");
    EXPECT_EQ (e.footTexts[1], "0.0 DB");
    EXPECT_EQ (e.footTexts[2], "0.0 DB");

    // Compared with a pixel two to the right, as the rule is too faint for a fixed brightness.
    const auto rule = image.getPixelAt (256, 570), beside = image.getPixelAt (258, 570);
    EXPECT_GT (rule.getRed(), beside.getRed() + 30) << "the faint rule between meters and foot knobs";
    // Higher up in the same column there is no rule yet, only the footer's black.
    EXPECT_EQ (image.getPixelAt (256, 550), clx::ui::col::black);
}

// The title fit is the largest listed size at which the subtitle still ends left of the header keys.
TEST_F (EditorTest, HeaderTitleKeepsTheSubtitleLeftOfTheKeys)
{
    // Repeats the header's layout for a given size: the title from x 16, a gap of half the size,
    // then the subtitle. The 1.2 that goes with size 12 shrinks along, to 1.1 at size 11.
    const auto subtitleRight = [] (float size)
    {
        const auto t = 1.2f * size / 12.0f;
        const auto a
            = clx::ui::measureLine ("BRAYOLA", clx::ui::font (size, true, t), 16.0f, 29.0f, juce::Justification::left);
        return clx::ui::measureLine ("VOICE MEGAPHONE EFFECT", clx::ui::font (size, false, t),
                                     a.getRight() + 0.5f * size, 29.0f, juce::Justification::left)
            .getRight();
    };

    const auto fit = clx::Editor::headerTitle();
    if (fit.withSubtitle)
    {
        EXPECT_LE (subtitleRight (fit.size), 224.0f);
        // The next size up must no longer fit, or the chosen one would not be the largest. At 12
        // there is no larger one to try.
        if (fit.size < 12.0f)
            EXPECT_GT (subtitleRight (fit.size + 0.25f), 224.0f);
    }
    else
    {
        // Without room for the subtitle the title takes its full size; even 10.75 would push the
        // subtitle past 224.
        EXPECT_FLOAT_EQ (fit.size, 12.0f);
        EXPECT_GT (subtitleRight (10.75f), 224.0f);
    }

    auto& canvas = open().logicalCanvas;
    const auto image = paintCanvas (canvas, kHeader);
    const auto title = clx::ui::measureLine ("BRAYOLA", clx::ui::font (fit.size, true, 1.2f * fit.size / 12.0f), 16.0f,
                                             29.0f, juce::Justification::left);
    EXPECT_GT (brightest (image, title.getSmallestIntegerContainer()), 200);
    // A title without subtitle may itself end beyond 224, so the empty part starts after whichever
    // ends last.
    const int gapRight = juce::jmax (224, juce::roundToInt (title.getRight()) + 2);
    EXPECT_EQ (brightest (image, { gapRight, 0, 960 - gapRight, 40 }), 0) << "the keys' room stays black";
    if (fit.withSubtitle)
    {
        // Starts 2 pixels after the title, so that the title's own ink cannot pass for the
        // subtitle.
        const int subtitleLeft = juce::roundToInt (title.getRight()) + 2;
        EXPECT_GT (brightest (image, { subtitleLeft, 20, 224 - subtitleLeft, 18 }), 120) << "the subtitle";
    }
    EXPECT_GT (brightest (image, { 16, 8, 88, 9 }), 200) << "the wordmark";
}
} // namespace
