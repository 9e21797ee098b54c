/*
 * Tests the animated stage and the logo badge by setting light levels and then reading their
 * state, the repaints they ask for, or the pixels of an off-screen render. Both components work
 * from the same two scene pictures, which the fixture loads before each test. The tests of levels,
 * repaints and shapes need no drawing, while the scaled ones run once for each pixel scale. Those
 * set a level first and render after, since the stage builds its pictures as it paints.
 */
#include "support/PictureFiles.h"
#include "editor/Motion.h"
#include "editor/SceneCrop.h"
#include "editor/Theme.h"

#include <gtest/gtest.h>

namespace
{
using clx::ui::kStage;

// Counts the repaints a component asks for, without a window.
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    // Returning false stops JUCE from passing the repaint on to a parent or window, so the request
    // ends here once it is counted.
    bool invalidateAll() override { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
    void releaseResources() override {}
    int count = 0;
};

struct Motion : ::testing::Test
{
    void SetUp() override
    {
        scene1x = clx::ui::image ("scene@1x.jpg");
        scene2x = clx::ui::image ("scene@2x.jpg");
        // A fatal failure in SetUp keeps the test body from running, so no test draws from a
        // picture that did not load.
        ASSERT_TRUE (scene1x.isValid() && scene2x.isValid());
        stage.setBounds (kStage);
        stage.setScene (scene1x, scene2x);
        badge.setBounds (clx::ui::kLogoSlot.toNearestInt());
        badge.setScene (scene1x, scene2x);
    }

    // Paints a component as a screen with `scale` physical pixels per unit would.
    static juce::Image render (juce::Component& c, float scale)
    {
        // The size is in physical pixels: a stage of 200 by 272 units at scale 2 gives an image of
        // 400 by 544. The component learns the scale from the transform below, as its own bounds
        // stay in units.
        juce::Image out (juce::Image::RGB, juce::roundToInt ((float) c.getWidth() * scale),
                         juce::roundToInt ((float) c.getHeight() * scale), true);
        juce::Graphics g (out);
        g.addTransform (juce::AffineTransform::scale (scale));
        c.paintEntireComponent (g, false);
        return out;
    }

    static int maxDifference (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                           std::abs (a.getBlue() - b.getBlue()));
    }

    // Members are built in this order and destroyed in reverse, so JUCE is running before the
    // first image or component exists and until the last one is gone.
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Image scene1x, scene2x;
    clx::ui::MotionStage stage;
    clx::ui::LogoBadge badge;
};

TEST_F (Motion, StageLevelsAreClampedAndQuantised)
{
    struct Case
    {
        const char* name;
        float glow, burst;
        float glowLevel, burstLevel;
        int glowStep, burstStep;
    };

    // Levels are clamped but otherwise keep their exact value, while steps are rounded to
    // twentieths: 0.52 * 20 = 10.4 gives 10, 0.026 * 20 = 0.52 gives 1, and 0.02 * 20 = 0.4 gives
    // 0.
    const Case cases[] = {
        { "half light", 0.52f, 0.0f, 0.52f, 0.0f, 10, 0 },
        { "over and under the range", 1.7f, -0.2f, 1.0f, 0.0f, 20, 0 },
        { "a small kick still shows", 0.02f, 0.026f, 0.02f, 0.026f, 0, 1 },
        { "not a number is dark", std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.0f, 0.5f, 0, 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        stage.setLevels (c.glow, c.burst);
        EXPECT_FLOAT_EQ (stage.glowLevel, c.glowLevel);
        EXPECT_FLOAT_EQ (stage.burstLevel, c.burstLevel);
        EXPECT_EQ (stage.glowStep, c.glowStep);
        EXPECT_EQ (stage.burstStep, c.burstStep);
    }
}

TEST_F (Motion, RepaintsOnlyWhenAStepChanges)
{
    // JUCE drops the repaints of a hidden component, so both must be visible before anything can
    // be counted.
    stage.setVisible (true);
    badge.setVisible (true);
    auto* stageCounter = new RepaintCounter(); // the component owns it
    auto* badgeCounter = new RepaintCounter();
    stage.setCachedComponentImage (stageCounter);
    badge.setCachedComponentImage (badgeCounter);
    auto& stageRepaints = *stageCounter;
    auto& badgeRepaints = *badgeCounter;
    // Attaching a cached image asks for a repaint itself, which must not count towards the totals
    // below.
    stageRepaints.count = badgeRepaints.count = 0;

    struct Step
    {
        float glow, burst;
        int repaints;
    };

    // The counts are running totals. The first call repaints even at zero light. Levels of 0.01
    // and 0.02 stay at step 0 and add nothing, 0.52 moves the glow to step 10, 0.51 stays there,
    // and a burst of 0.03 * 20 = 0.6 reaches step 1.
    const Step stageSteps[] = { { 0.0f, 0.0f, 1 }, { 0.01f, 0.02f, 1 }, { 0.52f, 0.0f, 2 }, { 0.51f, 0.01f, 2 }, { 0.51f, 0.03f, 3 } };
    for (const auto& s : stageSteps)
    {
        stage.setLevels (s.glow, s.burst);
        EXPECT_EQ (stageRepaints.count, s.repaints) << s.glow << " " << s.burst;
    }

    // The badge has finer steps: 0.51 gives 64 + 22 * 0.51 = 75.22, still step 75, while 0.56
    // gives 76.32 and moves on to 76. Level 5 is clamped to 1, which is already shown.
    const Step badgeSteps[] = { { 0.5f, 0, 1 }, { 0.51f, 0, 1 }, { 0.56f, 0, 2 }, { 1.0f, 0, 3 }, { 5.0f, 0, 3 } };
    for (const auto& s : badgeSteps)
    {
        badge.setLight (s.glow);
        EXPECT_EQ (badgeRepaints.count, s.repaints) << s.glow;
    }
}

TEST_F (Motion, LightStepsSetTheBadgeOpacity)
{
    EXPECT_FLOAT_EQ (badge.lightOpacity, 0.75f);
    // No level leads to step -1, so the first setLight counts as a change even at 0.5, whose
    // opacity is the same 0.75.
    EXPECT_EQ (badge.lightStep, -1);

    // A step is a hundredth of opacity and runs from 64 to 86 in proportion to the clamped level.
    // At 0.25 the exact value would be 69.5, and 69 is expected.
    const struct
    {
        float level;
        int step;
    } cases[] = { { 0.0f, 64 }, { -3.0f, 64 }, { 0.5f, 75 }, { 1.0f, 86 }, { 5.0f, 86 }, { 0.25f, 69 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        badge.setLight (c.level);
        EXPECT_EQ (badge.lightStep, c.step);
        EXPECT_FLOAT_EQ (badge.lightOpacity, (float) c.step / 100.0f);
    }
}

TEST_F (Motion, BadgeReadsTheLogoShapes)
{
    EXPECT_EQ (badge.letters.getBounds(), juce::Rectangle<float> (12.0f, 14.5f, 336.0f, 43.0f));
    EXPECT_EQ (badge.accent.getBounds(), juce::Rectangle<float> (226.0f, 34.0f, 41.0f, 4.0f));
    EXPECT_EQ (badge.light.getBounds(), badge.accent.getBounds());
    EXPECT_TRUE (badge.isOpaque());
    EXPECT_TRUE (stage.isOpaque());

    // Both flags start as true, so a false can only have come from the component.
    bool clicks = true, childClicks = true;
    badge.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
    stage.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks || childClicks);
}

TEST_F (Motion, BurstStrokesSitAroundTheRim)
{
    const auto burst = clx::ui::MotionStage::burstPath();
    juce::Path::Iterator it (burst);
    int strokes = 0;

    while (it.next())
    {
        if (it.elementType != juce::Path::Iterator::startNewSubPath)
            continue;

        // A stroke is one sub-path with a start and an end. The start is copied first because the
        // next call overwrites the iterator's coordinates.
        const juce::Point<float> start (it.x1, it.y1);
        ASSERT_TRUE (it.next());
        const juce::Point<float> end (it.x1, it.y1);
        const juce::Point<float> centre (543.54f, 306.74f);
        // Dividing the distances cancels the rim's radius in that direction, so two ratios serve
        // all the strokes: about 1.106 for the even ones and 1.168 for the longer odd ones.
        const float ratio = end.getDistanceFrom (centre) / start.getDistanceFrom (centre);
        EXPECT_NEAR (ratio, strokes % 2 == 0 ? 1.25f / 1.13f : 1.32f / 1.13f, 1.0e-4f) << strokes;
        EXPECT_TRUE (kStage.toFloat().contains (end)) << "inside the stage";
        ++strokes;
    }

    EXPECT_EQ (strokes, 9);
    EXPECT_NEAR (burst.getBounds().getY(), 306.74f - 1.25f * 101.2f, 12.0f) << "the top stroke is above the rim's top";
}

struct MotionAtScale : Motion, ::testing::WithParamInterface<int>
{
};

TEST_P (MotionAtScale, StageShowsTheSceneThenTheGlowAndBurst)
{
    const int s = GetParam();
    const auto crop = clx::ui::sceneCrop (scene1x, scene2x, kStage, (float) s);

    stage.setLevels (0.0f, 0.0f);
    const auto dark = render (stage, (float) s);
    savePicture (dark, "stage-dark@" + juce::String (s) + "x");
    ASSERT_EQ (dark.getWidth(), 200 * s);
    int differing = 0;
    for (int y = 0; y < dark.getHeight(); y += 3)
        for (int x = 0; x < dark.getWidth(); x += 3)
            differing += dark.getPixelAt (x, y) != crop.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0) << "a dark stage is the bare scene, pixel for pixel";

    stage.setLevels (0.52f, 0.0f);
    const auto half = render (stage, (float) s);
    savePicture (half, "stage-half@" + juce::String (s) + "x");
    // Scene coordinates become stage pixels by taking off the stage's origin at (448, 164) and
    // then scaling. The point is (166, 150) at scale 1 and (332, 300) at scale 2.
    const juce::Point<int> rimRight (juce::roundToInt ((543.54f + 70.4f - 448.0f) * (float) s), juce::roundToInt ((306.74f + 7.4f - 164.0f) * (float) s));
    {
        auto expected = crop.createCopy();
        juce::Graphics g (expected);
        g.setOpacity (0.46f);
        g.drawImageAt (stage.glowImage, 0, 0);
        EXPECT_LE (maxDifference (half.getPixelAt (rimRight.x, rimRight.y), expected.getPixelAt (rimRight.x, rimRight.y)), 1);
        // A blank glow picture would pass the comparison above, since both sides would equal the
        // crop. This check makes sure that the glow adds light.
        EXPECT_GT (half.getPixelAt (rimRight.x, rimRight.y).getRed(), crop.getPixelAt (rimRight.x, rimRight.y).getRed() + 40);
        EXPECT_EQ (half.getPixelAt (1, 1), crop.getPixelAt (1, 1)) << "the glow leaves the corners alone";
    }

    stage.setLevels (1.0f, 1.0f);
    const auto loud = render (stage, (float) s);
    savePicture (loud, "stage-loud@" + juce::String (s) + "x");
    auto burst = clx::ui::MotionStage::burstPath();
    burst.applyTransform (juce::AffineTransform::translation (-448.0f, -164.0f).scaled ((float) s));
    juce::Path::Iterator it (burst);
    while (it.next())
    {
        if (it.elementType != juce::Path::Iterator::startNewSubPath)
            continue;
        // The start is kept before the iterator moves on to the stroke's end, and the pixel
        // halfway between them is sampled.
        const juce::Point<float> a (it.x1, it.y1);
        it.next();
        const auto mid = ((a + juce::Point<float> (it.x1, it.y1)) * 0.5f).roundToInt();
        const auto c = loud.getPixelAt (mid.x, mid.y);
        EXPECT_GT (c.getRed(), 220) << "stroke core at " << mid.toString();
        EXPECT_GT (c.getGreen(), 200);
    }
    EXPECT_FALSE (stage.burstBounds.isEmpty());
    // burstBounds is in physical pixels, so the stage's bounds are enlarged to the rendered size
    // before the two are compared.
    EXPECT_TRUE (stage.getLocalBounds().withSize (200 * s, 272 * s).contains (stage.burstBounds));
    EXPECT_EQ (loud.getPixelAt (s * 200 - 2, s * 272 - 2), half.getPixelAt (s * 200 - 2, s * 272 - 2))
        << "outside the burst's inked bounds nothing changes";
}

TEST_P (MotionAtScale, StageRebuildsOnlyForANewPixelScale)
{
    const float s = (float) GetParam();
    stage.setLevels (0.3f, 0.0f);
    render (stage, s);
    const auto* builtBase = stage.base.getPixelData();
    // There is one slot for each glow step from 0 to 20, filled when that step is painted. A level
    // of 0.3 * 20 fills slot 6.
    ASSERT_EQ (stage.frames.size(), 21u);
    EXPECT_TRUE (stage.frames[6].isValid());

    // The scale moves by only 0.0005 while the level moves to step 12, so the new frame must join
    // the old one without a rebuild.
    stage.setLevels (0.6f, 0.0f);
    render (stage, s + 0.0005f);
    EXPECT_EQ (stage.base.getPixelData(), builtBase) << "within 0.001 the images are kept";
    EXPECT_TRUE (stage.frames[6].isValid()) << "and so are the frames";
    EXPECT_TRUE (stage.frames[12].isValid());
    EXPECT_EQ (std::count_if (stage.frames.begin(), stage.frames.end(), [] (auto& f) { return f.isValid(); }), 2);

    render (stage, s + 0.5f);
    EXPECT_NE (stage.base.getPixelData(), builtBase);
    EXPECT_FLOAT_EQ (stage.builtScale, s + 0.5f);
    EXPECT_EQ (std::count_if (stage.frames.begin(), stage.frames.end(), [] (auto& f) { return f.isValid(); }), 1)
        << "a rebuild drops every frame but the one just shown";
}

TEST_P (MotionAtScale, BadgeShowsTheLogoWithItsLight)
{
    const int s = GetParam();
    badge.setLight (0.0f);
    const auto unlit = render (badge, (float) s);
    badge.setLight (1.0f);
    const auto lit = render (badge, (float) s);
    savePicture (unlit, "badge-unlit@" + juce::String (s) + "x");
    savePicture (lit, "badge-lit@" + juce::String (s) + "x");
    ASSERT_EQ (lit.getWidth(), 360 * s);
    ASSERT_EQ (lit.getHeight(), 72 * s);

    // The casts truncate, so (15.5, 17) becomes pixel (15, 17) at scale 1 and (31, 34) at scale 2.
    const auto at = [s] (float x, float y) { return juce::Point<int> ((int) (x * (float) s), (int) (y * (float) s)); };
    const auto stem = at (15.5f, 17.0f);
    const auto h = unlit.getPixelAt (stem.x, stem.y);
    EXPECT_GT (juce::jmin (h.getRed(), h.getGreen(), h.getBlue()), 235) << "the letters' light top";

    const auto slot = at (246.0f, 36.0f);
    const auto a = unlit.getPixelAt (slot.x, slot.y);
    EXPECT_GT (a.getRed(), 200);
    EXPECT_LT (a.getBlue(), 90) << "the accent is yellow";

    // The accent spans y 34 to 38, so a pixel at y 41 shows the light that spills past it and not
    // the accent itself.
    const auto aboveSlot = at (246.0f, 41.0f);
    EXPECT_GT (lit.getPixelAt (aboveSlot.x, aboveSlot.y).getRed(), unlit.getPixelAt (aboveSlot.x, aboveSlot.y).getRed())
        << "more light at a higher level";

    int outsideChanged = 0;
    for (int y = 0; y < lit.getHeight(); y += 2)
        for (int x = 0; x < lit.getWidth(); x += 2)
            if (! badge.lightBounds.contains (x, y))
                outsideChanged += lit.getPixelAt (x, y) != unlit.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (outsideChanged, 0) << "the light is drawn through its inked bounds only";
    // The light reaches 24 units left of the accent's edge at 226, so it starts near pixel 202 at
    // scale 1 and 404 at scale 2.
    EXPECT_NEAR ((float) badge.lightBounds.getX(), (226.0f - 24.0f) * (float) s, 1.0f);
}

INSTANTIATE_TEST_SUITE_P (Scales, MotionAtScale, ::testing::Values (1, 2),
                          [] (const auto& info) { return "x" + std::to_string (info.param); });
} // namespace
