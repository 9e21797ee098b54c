/*
 * Checks the knob's geometry, bounds, fonts and inks by calling them directly, then drives a
 * KitKnob with hand-made mouse events. KnobTest holds a medium knob with the range 0 to 1, so its
 * value is the fraction of a full drag. The click helper calls the press, drag and release
 * handlers itself, and gestures counts the drags the slider began. Value and count carry over
 * between clicks within a test, so later expectations build on earlier ones.
 */
#include "support/GuiTest.h"

#include "editor/dialcraft/Inks.h"
#include "editor/widgets/KitKnob.h"
#include "editor/dialcraft/KnobGeometry.h"
#include "editor/Theme.h"

namespace
{
using dialcraft::Finish;
using dialcraft::KnobGeometry;
using dialcraft::KnobSize;

TEST (KnobGeometry, PearlFinishForTheEditorsThreeClasses)
{
    struct Case
    {
        const char* name;
        KnobSize size;
        float diameter;
        float w, glow, ringRadius, capRadius, pointerFrom, pointerTo, pointerWidth, shadow;
    };
    // Pointer ends are listed in pixels, at 0.72 and 0.91 of the cap radius: for the large knob 65
    // gives 46.8 and 59.15. The shadow is a tenth of the diameter but at least 3, so 72 gives 7.2
    // while 24 and 20, at 2.4 and 2, both end at 3.
    const Case cases[] = {
        { "large", KnobSize::large, 160, 4, 8, 75, 65, 46.8f, 59.15f, 3, 16 },
        { "medium", KnobSize::medium, 72, 2.124f, 4.248f, 33.588f, 28.278f, 20.36f, 25.733f, 1.593f, 7.2f },
        { "foot", KnobSize::foot, 24, 2, 0, 10.5f, 7.5f, 5.4f, 6.825f, 1.5f, 3 },
        { "tiny large knob hits every floor", KnobSize::large, 20, 2, 4, 8.625f, 5.625f, 4.05f, 5.11875f, 1.5f, 3 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto g = KnobGeometry::make (Finish::pearl, c.diameter, c.size);
        EXPECT_EQ (g.diameter, c.diameter);
        EXPECT_NEAR (g.ringWidth, c.w, 1.0e-4f);
        EXPECT_EQ (g.arcWidth, g.ringWidth);
        EXPECT_NEAR (g.glowWidth, c.glow, 1.0e-4f);
        EXPECT_NEAR (g.ringRadius, c.ringRadius, 1.0e-4f);
        EXPECT_NEAR (g.capRadius, c.capRadius, 1.0e-4f);
        EXPECT_NEAR (g.pointerInner * g.capRadius, c.pointerFrom, 1.0e-3f);
        EXPECT_NEAR (g.pointerOuter * g.capRadius, c.pointerTo, 1.0e-3f);
        EXPECT_NEAR (g.pointerWidth, c.pointerWidth, 1.0e-4f);
        EXPECT_NEAR (g.shadow, c.shadow, 1.0e-4f);
        EXPECT_EQ (g.dotRadius, 0.0f);
        EXPECT_EQ (g.windowRadius, 0.0f);
    }
}

TEST (KnobGeometry, LargeKnobIsExactlyRound)
{
    const auto g = KnobGeometry::make (Finish::pearl, 160, KnobSize::large);
    EXPECT_EQ (g.ringWidth, 4.0f);
    EXPECT_EQ (g.glowWidth, 8.0f);
    EXPECT_EQ (g.ringRadius, 75.0f);
    EXPECT_EQ (g.capRadius, 65.0f);
    EXPECT_EQ (g.pointerWidth, 3.0f);
    EXPECT_EQ (g.shadow, 16.0f);
}

TEST (KnobBounds, HoldTheDiscAndItsTexts)
{
    struct Case
    {
        const char* name;
        KnobSize size;
        juce::Point<float> centre;
        float diameter;
        juce::Rectangle<int> expected;
    };
    // The room around the centre depends on the size: a medium knob takes 76 to each side, 59
    // above and 58 below. Edges round outward: for the foot knob at x 296.5, 230.5 becomes 230 and
    // 370.5 becomes 371, hence 141 wide. At -0.5 the left edge -76.5 must become -77, which
    // cutting off the fraction would miss.
    const Case cases[] = {
        { "large horn knob", KnobSize::large, { 168, 292 }, 160, { 48, 184, 240, 234 } },
        { "foot knob", KnobSize::foot, { 296, 572 }, 24, { 230, 559, 140, 26 } },
        { "medium knob", KnobSize::medium, { 400, 300 }, 72, { 324, 241, 152, 117 } },
        { "fractional centre widens outward", KnobSize::foot, { 296.5f, 572.25f }, 24, { 230, 559, 141, 27 } },
        { "negative fractional centre", KnobSize::medium, { -0.5f, -0.5f }, 72, { -77, -60, 153, 118 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dialcraft::Knob::boundsFor (c.size, c.centre, c.diameter), c.expected) << c.name;
}

TEST (KitFonts, TrackingIsTheExtraKerningFactor)
{
    const dialcraft::KitFonts none;
    struct Case
    {
        const char* name;
        bool bold;
        float height, tracking;
    };
    const Case cases[] = { { "no tracking", false, 12, 0 }, { "title tracking", true, 12.5f, 0.18f },
                           { "negative tracking", false, 9, -0.05f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto fallback = none.get (c.bold, c.height, c.tracking);
        EXPECT_FLOAT_EQ (fallback.getHeight(), c.height);
        EXPECT_FLOAT_EQ (fallback.getExtraKerningFactor(), c.tracking);
        EXPECT_EQ (fallback.isBold(), c.bold);

        const auto& kit = clx::ui::kitFonts();
        const auto themed = kit.get (c.bold, c.height, c.tracking);
        EXPECT_FLOAT_EQ (themed.getHeight(), c.height);
        EXPECT_FLOAT_EQ (themed.getExtraKerningFactor(), c.tracking);
        // The typeface is compared only if the kit has one for this weight, so a kit without it
        // still passes.
        if (const auto face = c.bold ? kit.bold : kit.regular; face != nullptr)
            EXPECT_EQ (themed.getTypefacePtr().get(), face.get());
    }
}

TEST (KitFonts, KitFontsComeFromTheTheme)
{
    // Pointers are compared, so the kit must share the theme's typeface objects, and repeated
    // calls must return one and the same KitFonts.
    EXPECT_EQ (clx::ui::kitFonts().regular.get(), clx::ui::typeface (false).get());
    EXPECT_EQ (clx::ui::kitFonts().bold.get(), clx::ui::typeface (true).get());
    EXPECT_EQ (&clx::ui::kitFonts(), &clx::ui::kitFonts());
}

TEST (Inks, TableOfEight)
{
    // ARGB, alpha first. Entry 6 alone is see-through: white at alpha 0x24, 36 of 255 or about 14
    // percent.
    const juce::uint32 expected[] = { 0xfff4f4f5, 0xffa7a9b0, 0xff6c6e76, 0xff0c0d0f,
                                      0xff1b1c20, 0xff2a2c31, 0x24ffffff, 0xff0b0b0d };
    const auto& table = dialcraft::inks();
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ (table.ink[i].getARGB(), expected[i]) << i;
    EXPECT_EQ (&table, &dialcraft::inks());
}

class KnobTest : public GuiTest
{
protected:
    KnobTest()
    {
        knob.setRange (0.0, 1.0);
        // The bounds start at (124, 141), so the centre becomes (76, 59) in the knob's own
        // coordinates. It is worked out from getPosition, so setBounds has to come first.
        knob.setBounds (dialcraft::Knob::boundsFor (KnobSize::medium, { 200, 200 }, 72));
        knob.diameter = 72;
        knob.centre = juce::Point<float> (200, 200) - knob.getPosition().toFloat();
        knob.onDragStart = [this] { ++gestures; };
    }

    juce::MouseEvent event (juce::Point<float> pos, juce::ModifierKeys mods, juce::Point<float> downAt) const
    {
        const auto now = juce::Time::getCurrentTime();
        auto& k = const_cast<clx::ui::KitKnob&> (knob);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &k, &k, now, downAt, now, 1, pos != downAt);
    }

    // Press at the disc centre, drag by (dx, dy), release; with the given buttons and keys.
    void click (juce::ModifierKeys downMods, juce::ModifierKeys dragMods, float dx, float dy)
    {
        const auto c = knob.centre;
        knob.mouseDown (event (c, downMods, c));
        knob.mouseDrag (event (c + juce::Point<float> (dx, dy), dragMods, c));
        knob.mouseUp (event (c + juce::Point<float> (dx, dy), dragMods.withoutMouseButtons(), c));
    }

    clx::ui::KitKnob knob { "Drive", KnobSize::medium };
    int gestures = 0;
};

TEST_F (KnobTest, ConstructedAsTheEditorsRotaryKnob)
{
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    const auto rotary = knob.getRotaryParameters();
    // JUCE measures clockwise from twelve o'clock: 225 to 495 degrees is a 270-degree sweep from
    // lower left to lower right.
    EXPECT_EQ (rotary.startAngleRadians, 1.25f * juce::MathConstants<float>::pi);
    EXPECT_EQ (rotary.endAngleRadians, 2.75f * juce::MathConstants<float>::pi);
    EXPECT_TRUE (rotary.stopAtEnd);
    EXPECT_EQ (knob.getMouseDragSensitivity(), 220);
    EXPECT_FALSE (knob.getVelocityBasedMode());
    EXPECT_FALSE (knob.getVelocityModeIsSwappable());
    EXPECT_EQ (knob.getName(), "Drive");
    EXPECT_EQ (knob.getTitle(), "Drive");
    EXPECT_EQ (knob.texts.title, "Drive");
    EXPECT_TRUE (knob.getWantsKeyboardFocus());
    EXPECT_EQ (knob.painter.finish, Finish::pearl);
    EXPECT_EQ (knob.painter.accent, clx::ui::col::accent);
    EXPECT_FALSE (knob.painter.bipolar);
    EXPECT_TRUE (knob.painter.base.isNull());

    struct Case
    {
        KnobSize size;
        int sensitivity;
    };
    for (const auto c : { Case { KnobSize::large, 260 }, Case { KnobSize::foot, 160 } })
        EXPECT_EQ (clx::ui::KitKnob ("x", c.size).getMouseDragSensitivity(), c.sensitivity);
}

TEST_F (KnobTest, OnlyTheDiscTakesTheMouse)
{
    // Disc centre (76, 59) in the knob, radius 36 + 4.
    struct Case
    {
        const char* name;
        int x, y;
        bool hit;
    };
    // The edge itself counts as a hit. On the diagonal, 28 and 28 give 1568, within 40 squared or
    // 1600, while 29 and 29 give 1682.
    const Case cases[] = {
        { "centre", 76, 59, true },          { "exactly radius + 4 right", 116, 59, true },
        { "one pixel further", 117, 59, false }, { "exactly radius + 4 up", 76, 19, true },
        { "title margin", 76, 2, false },    { "left margin", 5, 59, false },
        { "diagonal inside", 104, 87, true }, { "diagonal outside", 105, 88, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (knob.hitTest (c.x, c.y), c.hit) << c.name;

    // The distance is now 40.01, so a centre rounded to whole pixels would wrongly report a hit.
    knob.centre.x = 75.99f; // a hair further from x 116
    EXPECT_FALSE (knob.hitTest (116, 59));
}

TEST_F (KnobTest, PlainDragSweepsByTheDragSensitivity)
{
    // A medium knob needs 220 pixels for its whole range, so 55 gives 0.25.
    click (juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::leftButtonModifier, 55, 0);
    EXPECT_NEAR (knob.getValue(), 0.25, 1.0e-9);
    EXPECT_EQ (gestures, 1);

    // A drag starts from where the knob stands, hence the reset. Right and up both raise the value
    // and add up: 30 + 80 is 110 of 220.
    knob.setValue (0.0);
    click (juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::leftButtonModifier, 30, -80);
    EXPECT_NEAR (knob.getValue(), 0.5, 1.0e-9);
}

TEST_F (KnobTest, ContextClickNeverMovesTheValue)
{
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto rightCtrl = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::ctrlModifier);
    int menus = 0;
    knob.contextClick = [&] (const juce::MouseEvent&) { ++menus; };

    // The second click has Control down only at the press. Drags this long would move the value if
    // either got through to the slider.
    click (right, right, 100, -100);
    click (rightCtrl, right, 100, 0);
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (gestures, 0);
    EXPECT_EQ (menus, 2);

    // With no callback set, a right press must still be swallowed and not fall through to a drag.
    knob.contextClick = nullptr;
    click (right, right, 100, 0);
    EXPECT_EQ (knob.getValue(), 0.0);

    // A plain drag afterwards shows that the swallowed clicks left nothing behind: 22 of 220 is
    // 0.1, and this is the first gesture counted.
    click (juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::leftButtonModifier, 22, 0);
    EXPECT_NEAR (knob.getValue(), 0.1, 1.0e-9);
    EXPECT_EQ (gestures, 1);
}

TEST_F (KnobTest, ControlClickFollowsThePlatform)
{
    const auto ctrlLeft = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    // The drag arrives with the left button alone, so what the press decided has to hold until the
    // release. On macOS Control-click is the context click and the value stays; elsewhere it is an
    // ordinary drag, and 44 of 220 gives 0.2.
    click (ctrlLeft, left, 44, 0); // Control released during the drag
#if JUCE_MAC
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (gestures, 0);
#else
    EXPECT_NEAR (knob.getValue(), 0.2, 1.0e-9);
    EXPECT_EQ (gestures, 1);
#endif
}

TEST_F (KnobTest, StateFollowsTheComponent)
{
    EXPECT_FALSE (knob.state().hover);
    EXPECT_FALSE (knob.state().pressed);
    EXPECT_FALSE (knob.state().disabled);
    EXPECT_FALSE (knob.state().focused);
    // state() is asked again after the change, so it has to follow the component and not keep
    // values from construction.
    knob.setEnabled (false);
    EXPECT_TRUE (knob.state().disabled);
}
} // namespace
