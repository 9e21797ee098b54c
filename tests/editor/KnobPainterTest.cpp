/*
 * Checks KnobPainter by rendering it into off-screen images and examining pixels and cache fields.
 * The painter keeps a base image that depends on scale, diameter and finish, and draws what
 * changes with value and state over it. The tests pin down when that base is rebuilt, how the
 * centre snaps to physical pixels, and which inputs may alter the picture. The fixture's paint
 * makes a new image per call but reuses one painter, so the cache carries over between calls in a
 * test, while each test starts with a fresh painter.
 */
#include "support/GuiTest.h"

#include "editor/dialcraft/KnobPainter.h"

namespace
{
using dialcraft::Finish;
using dialcraft::KnobPainter;
using dialcraft::KnobSize;
using dialcraft::State;

const juce::Colour kAccent { 0xFFFFC61Au };

class KnobPainterTest : public GuiTest
{
protected:
    // Paints at the given physical scale into a fresh image of 240 x 240 logical pixels.
    juce::Image paint (float scale, juce::Point<float> centre, float diameter, float proportion, State state = {})
    {
        // The side is in physical pixels, while centre and diameter stay logical: at scale 2 the
        // image is 480 pixels wide and (120, 120) is still its middle.
        const int side = juce::jmax (1, juce::roundToInt (240.0f * scale));
        juce::Image image (juce::Image::ARGB, side, side, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        painter.draw (g, centre, diameter, proportion, state);
        return image;
    }

    // Address of the base's pixel data, or null before the first draw. A juce::Image is a handle
    // to shared pixels, so a changed address reveals a rebuild and an equal one reuse.
    const void* baseIdentity() const
    {
        return painter.base.isValid() ? static_cast<const void*> (painter.base.getPixelData()) : nullptr;
    }

    KnobPainter painter { Finish::pearl, KnobSize::large, kAccent };
};

TEST_F (KnobPainterTest, StartsEmptyWithTheRotaryAngles)
{
    EXPECT_TRUE (painter.base.isNull());
    EXPECT_EQ (painter.cachedScale, 0.0f);
    EXPECT_EQ (painter.cachedDiameter, 0.0f);
    EXPECT_EQ (painter.baseSide, 0.0f);
    // JUCE measures rotary angles clockwise from the top, so this runs from 225 degrees at the
    // lower left through 270 degrees of travel to the lower right.
    EXPECT_EQ (painter.startAngle, 1.25f * juce::MathConstants<float>::pi);
    EXPECT_EQ (painter.endAngle, 2.75f * juce::MathConstants<float>::pi);
    EXPECT_EQ (painter.insideInk(), juce::Colour (0xff1d1f24u));
}

TEST_F (KnobPainterTest, BaseImageSizesPerClassAndScale)
{
    struct Case
    {
        const char* name;
        KnobSize size;
        float diameter, scale, side;
        int pixels;
    };
    // The pixel count is side times scale, rounded up: 95 * 1.5 = 142.5 gives 143. Scales under
    // 0.25 count as 0.25, so 38 * 0.25 = 9.5 gives 10 and 14 * 0.25 = 3.5 gives 4.
    const Case cases[] = {
        { "large at 1", KnobSize::large, 160, 1, 200, 200 },    { "large at 2", KnobSize::large, 160, 2, 200, 400 },
        { "medium at 2", KnobSize::medium, 72, 2, 95, 190 },    { "foot at 2", KnobSize::foot, 24, 2, 38, 76 },
        { "medium at 1.5", KnobSize::medium, 72, 1.5f, 95, 143 }, { "below a quarter", KnobSize::foot, 24, 0.1f, 38, 10 },
        { "never under 4 pixels", KnobSize::foot, 0.0f, 0.1f, 14, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new painter per row forces a build. The knob may overhang the 64 pixel image, because
        // the base is sized from diameter and scale and not from the target.
        KnobPainter p (Finish::pearl, c.size, kAccent);
        juce::Image image (juce::Image::ARGB, 64, 64, true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (c.scale));
        p.draw (g, { 30, 30 }, c.diameter, 0.5f, {});
        EXPECT_EQ (p.baseSide, c.side);
        EXPECT_EQ (p.base.getWidth(), c.pixels);
        EXPECT_EQ (p.base.getHeight(), c.pixels);
        EXPECT_EQ (p.base.getFormat(), juce::Image::ARGB);
        EXPECT_EQ (p.cachedScale, juce::jmax (c.scale, 0.25f));
    }
}

TEST_F (KnobPainterTest, RebuildsOnlyWhenScaleDiameterOrFinishChange)
{
    paint (1.0f, { 120, 120 }, 160, 0.0f);
    auto last = baseIdentity();
    ASSERT_NE (last, nullptr);

    struct Step
    {
        const char* name;
        float scale, diameter, proportion;
        State state;
        bool bipolar;
        Finish finish;
        bool rebuilds;
    };
    // Each step is compared with the one before it, so the order matters, and each rebuilding step
    // changes a single key. "back to pearl" must rebuild because one base is kept at a time and
    // the glass one has replaced it. Disabling does not rebuild: the dimming is applied when the
    // base is drawn.
    const Step steps[] = {
        { "same again", 1, 160, 0, {}, false, Finish::pearl, false },
        { "value moves", 1, 160, 0.7f, {}, false, Finish::pearl, false },
        { "hover, pressed, focused", 1, 160, 0.7f, { true, true, false, true }, false, Finish::pearl, false },
        { "disabled", 1, 160, 0.7f, { false, false, true, false }, false, Finish::pearl, false },
        { "bipolar", 1, 160, 0.7f, {}, true, Finish::pearl, false },
        { "window scale", 2, 160, 0.7f, {}, true, Finish::pearl, true },
        { "same scale again", 2, 160, 0.2f, {}, true, Finish::pearl, false },
        { "diameter", 2, 150, 0.2f, {}, true, Finish::pearl, true },
        { "finish", 2, 150, 0.2f, {}, true, Finish::glass, true },
        { "back to pearl", 2, 150, 0.2f, {}, true, Finish::pearl, true },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        painter.bipolar = s.bipolar;
        painter.finish = s.finish;
        paint (s.scale, { 120, 120 }, s.diameter, s.proportion, s.state);
        EXPECT_EQ (baseIdentity() != last, s.rebuilds);
        last = baseIdentity();
    }
}

TEST_F (KnobPainterTest, DisabledDimsTheCachedBase)
{
    const auto enabled = paint (1.0f, { 120, 120 }, 160, 0.0f);
    const auto disabled = paint (1.0f, { 120, 120 }, 160, 0.0f, { false, false, true, false });
    // The middle of the cap carries only cached layers.
    for (const auto p : { juce::Point<int> (120, 120), juce::Point<int> (100, 140), juce::Point<int> (140, 90) })
    {
        const auto a = enabled.getPixelAt (p.x, p.y);
        const auto b = disabled.getPixelAt (p.x, p.y);
        // The enabled cap must be nearly opaque at these points, or the comparison below would
        // prove little.
        ASSERT_GT (a.getAlpha(), 250);
        // For an opaque pixel, 0.45 * 255 = 114.75; the tolerance of 2 covers rounding to 8 bits.
        EXPECT_NEAR (b.getAlpha(), 0.45 * a.getAlpha(), 2.0);
    }
}

TEST_F (KnobPainterTest, FractionalCentreSnapsEverythingToTheSamePixel)
{
    struct Case
    {
        const char* name;
        float scale;
        juce::Point<float> centre, sameAs;
    };
    // The centre is rounded in physical pixels: at scale 2, 60.26 becomes 120.52, rounds to 121
    // and lands on 60.5 logical.
    const Case cases[] = {
        { "scale 1 rounds to the nearest pixel", 1.0f, { 120.3f, 119.8f }, { 120, 120 } },
        { "scale 2 keeps halves", 2.0f, { 60.26f, 60.5f }, { 60.5f, 60.5f } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Hover and focus are switched on so that what they draw has to snap together with the
        // base.
        const auto a = paint (c.scale, c.centre, 160, 0.6f, { true, false, false, true });
        const auto b = paint (c.scale, c.sameAs, 160, 0.6f, { true, false, false, true });
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}
TEST_F (KnobPainterTest, StatesThatMustNotShowRenderAlike)
{
    struct Side
    {
        float proportion;
        State state;
        bool bipolar;
    };
    struct Case
    {
        const char* name;
        Side a, b;
    };
    const State disabled { false, false, true, false };
    // Pressed is set as well as hovered, so the disabled row covers both.
    const State disabledHover { true, true, true, false };
    const Case cases[] = {
        { "above the range clamps to 1", { 1.5f, {}, false }, { 1.0f, {}, false } },
        { "below the range clamps to 0", { -0.3f, {}, false }, { 0.0f, {}, false } },
        { "disabled shows no hover ring and no glow", { 0.6f, disabled, false }, { 0.6f, disabledHover, false } },
        { "bipolar clamps too", { 7.0f, {}, true }, { 1.0f, {}, true } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // bipolar is a field of the shared painter and not an argument of draw, so it is set again
        // before each side is painted.
        painter.bipolar = c.a.bipolar;
        const auto a = paint (1.0f, { 120, 120 }, 160, c.a.proportion, c.a.state);
        painter.bipolar = c.b.bipolar;
        const auto b = paint (1.0f, { 120, 120 }, 160, c.b.proportion, c.b.state);
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}

TEST_F (KnobPainterTest, HoverAndPressShowOnAnEnabledKnob)
{
    const auto plain = paint (1.0f, { 120, 120 }, 160, 0.6f);
    const auto hover = paint (1.0f, { 120, 120 }, 160, 0.6f, { true, false, false, false });
    const auto pressed = paint (1.0f, { 120, 120 }, 160, 0.6f, { true, true, false, false });
    int hoverDiffers = 0, pressDiffers = 0;
    for (int y = 0; y < plain.getHeight(); ++y)
        for (int x = 0; x < plain.getWidth(); ++x)
        {
            hoverDiffers += plain.getPixelAt (x, y) != hover.getPixelAt (x, y) ? 1 : 0;
            // Compared with hover and not with plain, because the pressed state includes hover;
            // the count then shows what the press adds.
            pressDiffers += hover.getPixelAt (x, y) != pressed.getPixelAt (x, y) ? 1 : 0;
        }
    // Counterpart to the test above, which would also pass if these states never drew anything.
    // The bound of 100, out of 57600 pixels, rules out a change of just a few edge pixels.
    EXPECT_GT (hoverDiffers, 100);
    EXPECT_GT (pressDiffers, 100);
}
} // namespace
