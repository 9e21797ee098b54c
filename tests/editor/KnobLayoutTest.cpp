/*
 * Checks where a knob's texts are placed, which colours and fonts they get, and what the knob
 * widget reports about them. Most tests call dialcraft::knobLayout through layoutOf and compare
 * the returned items by index, so the order title, number, unit, sub text, min, max is itself
 * under test, and an empty text leaves no gap in the list. The last fixture works one level
 * higher: KitKnob takes texts from its functions, lays them out in its own coordinates, and
 * collectText shifts the ink rectangles into the parent's.
 */
#include "support/GuiTest.h"

#include "editor/dialcraft/Inks.h"
#include "editor/widgets/KitKnob.h"
#include "editor/dialcraft/KnobLayout.h"
#include "editor/Theme.h"

#include <vector>

namespace
{
using dialcraft::Finish;
using dialcraft::KnobSize;
using dialcraft::KnobTexts;
using dialcraft::State;

const juce::Colour kAccent { 0xFFFFC61Au };
const juce::Colour kInside { 0xff1d1f24u };
// ColoursFollowTheState asserts that these three equal dialcraft::inks() before using them, so a
// palette change fails there first.
const juce::Colour kBright { 0xfff4f4f5u };
const juce::Colour kMuted { 0xffa7a9b0u };
const juce::Colour kDim { 0xff6c6e76u };

// Sums of juce::Justification flags: vertically centred (32) plus left (1), right (2) or
// horizontally centred (4).
constexpr int kLeft = 33, kRight = 34, kCentre = 36;

// Expected fields of one layout item. In the rows below, halo is true for large and medium knobs
// and false for the foot.
struct Want
{
    const char* text;
    juce::Rectangle<float> box;
    int justification;
    bool halo;
};

void expectBoxes (const dialcraft::Layout& layout, const std::vector<Want>& want)
{
    // An ASSERT, because the loop indexes layout.items by the length of want. It leaves this
    // helper only, so the caller goes on to its next case.
    ASSERT_EQ (layout.items.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
    {
        SCOPED_TRACE (want[i].text);
        const auto& item = layout.items[i];
        EXPECT_EQ (item.text, want[i].text);
        // The tolerance absorbs the rounding in wanted values such as 28.278 and 15.8357.
        EXPECT_NEAR (item.box.getX(), want[i].box.getX(), 2.0e-3f);
        EXPECT_NEAR (item.box.getY(), want[i].box.getY(), 2.0e-3f);
        EXPECT_NEAR (item.box.getWidth(), want[i].box.getWidth(), 2.0e-3f);
        EXPECT_NEAR (item.box.getHeight(), want[i].box.getHeight(), 2.0e-3f);
        EXPECT_EQ (item.justification.getFlags(), want[i].justification);
        EXPECT_EQ (item.halo, want[i].halo);
    }
}

// Pearl finish and kAccent are fixed here. The inside ink stays a parameter because the cap texts
// and their halo depend on it.
dialcraft::Layout layoutOf (KnobSize size, juce::Point<float> c, float diameter, const KnobTexts& texts,
                            State state = {}, juce::Colour inside = kInside)
{
    return dialcraft::knobLayout (clx::ui::kitFonts(), Finish::pearl, size, c, diameter, texts, state, kAccent, inside);
}

class KnobLayoutTest : public GuiTest
{
};

// On a foot knob the title ends 18 pixels left of the centre (296 - 18 = 278) and the value starts
// 18 right of it (296 + 18 = 314). The value stays whole as "50 %", and sub, min and max are
// dropped even when set.
TEST_F (KnobLayoutTest, WorkedExamples)
{
    struct Case
    {
        const char* name;
        KnobSize size;
        juce::Point<float> centre;
        float diameter;
        KnobTexts texts;
        std::vector<Want> want;
    };
    // For diameter 160 the cap boxes follow from a cap radius of 65 and a font height of 26. The
    // number is 1.8 * 65 = 117 wide and 1.2 * 26 = 31.2 high. With a unit it starts 0.75 * 26 =
    // 19.5 above the centre, at 280.5, and the unit starts 0.45 * 26 = 11.7 below it. Without a
    // unit it starts 0.6 * 26 = 15.6 above, which centres it. The medium row applies the same
    // factors to 28.278 and 15.8357.
    const Case cases[] = {
        { "large with unit", KnobSize::large, { 200, 300 }, 160, { "Horn", "42 %", "bright", "low", "high" },
          { { "HORN", { 80, 194, 240, 16.5f }, kCentre, true },
            { "42", { 141.5f, 280.5f, 117, 31.2f }, kCentre, true },
            { "%", { 148, 311.7f, 104, 12 }, kCentre, true },
            { "BRIGHT", { 80, 386, 240, 14 }, kCentre, true },
            { "LOW", { 82, 362.8f, 56, 12 }, kRight, true },
            { "HIGH", { 262, 362.8f, 56, 12 }, kLeft, true } } },
        { "large without unit", KnobSize::large, { 200, 300 }, 160, { {}, "42", {}, {}, {} },
          { { "42", { 141.5f, 284.4f, 117, 31.2f }, kCentre, true } } },
        { "medium", KnobSize::medium, { 100, 100 }, 72, { "Drive", "7 dB", "warm", "", "max" },
          { { "DRIVE", { 24, 43, 152, 15 }, kCentre, true },
            { "7", { 100 - 0.9f * 28.278f, 100 - 0.75f * 15.8357f, 1.8f * 28.278f, 1.2f * 15.8357f }, kCentre, true },
            { "DB", { 100 - 0.8f * 28.278f, 100 + 0.45f * 15.8357f, 1.6f * 28.278f, 12 }, kCentre, true },
            { "WARM", { 24, 139, 152, 12 }, kCentre, true },
            { "MAX", { 131.2f, 124.96f, 56, 12 }, kLeft, true } } },
        { "foot", KnobSize::foot, { 296, 572 }, 24, { "Mix", "50 %", "ignored", "a", "b" },
          { { "MIX", { 232, 565, 46, 14 }, kRight, false }, { "50 %", { 314, 565, 52, 14 }, kLeft, false } } },
        { "only the first space splits", KnobSize::large, { 0, 0 }, 160, { {}, "1 2 3", {}, {}, {} },
          { { "1", { -58.5f, -19.5f, 117, 31.2f }, kCentre, true }, { "2 3", { -52, 11.7f, 104, 12 }, kCentre, true } } },
        { "all empty", KnobSize::large, { 0, 0 }, 160, {}, {} },
        { "empty foot", KnobSize::foot, { 0, 0 }, 24, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        expectBoxes (layoutOf (c.size, c.centre, c.diameter, c.texts), c.want);
    }
}

TEST_F (KnobLayoutTest, WideNumbersShrinkToTheFitWidthButNotBelowHalf)
{
    const auto& fonts = clx::ui::kitFonts();
    struct Case
    {
        const char* name;
        const char* value;
    };
    const Case cases[] = { { "fits", "42" }, { "a little wide", "12345.6" }, { "far too wide", "88888888888888888" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The width is measured at the full height of 26 and may reach 1.3 * 65 = 84.5. A width of
        // 100 would give 26 * 0.845 = 21.97; a width of 200 would ask for 0.4225 but stops at the
        // floor of 0.55, so 14.3.
        const float width = fonts.get (true, 26.0f, 0.0f).getStringWidthFloat (c.value);
        const float expected = width > 84.5f ? 26.0f * std::max (84.5f / width, 0.55f) : 26.0f;
        const auto layout = layoutOf (KnobSize::large, { 0, 0 }, 160, { {}, c.value, {}, {}, {} });
        ASSERT_EQ (layout.items.size(), 1u);
        EXPECT_FLOAT_EQ (layout.items[0].font.getHeight(), expected);
        // The box stays centred on y = 0 as the font shrinks: its top is -15.6 at height 26 and
        // -8.58 at the smallest height, 14.3.
        EXPECT_FLOAT_EQ (layout.items[0].box.getY(), -0.6f * expected);
    }
}

TEST_F (KnobLayoutTest, ColoursFollowTheState)
{
    const auto& ink = dialcraft::inks();
    ASSERT_EQ (ink.bright(), kBright);
    ASSERT_EQ (ink.muted(), kMuted);
    ASSERT_EQ (ink.dim(), kDim);

    struct Case
    {
        const char* name;
        State state;
        juce::Colour inside;
        // Number and unit share capHalo. The title has its own colour here, since it lies outside
        // the cap and ignores a press.
        juce::Colour title, number, unit, capHalo;
    };
    // A press moves the accent towards the tone of the inside ink: darker when that ink is dark,
    // 35 % of the way to white when it is light.
    const auto pressedDark = kAccent.darker (0.45f);
    const auto pressedLight = kAccent.interpolatedWith (juce::Colours::white, 0.35f);
    const auto white = juce::Colours::white;
    // The halo contrasts with the inside ink, white around dark ink and black around light ink,
    // and does not depend on the state: the disabled row keeps the white halo although its text
    // turns kDim. The unit repeats the number's colour at alpha 0.75 for dark ink and 0.7 for
    // light ink.
    const Case cases[] = {
        { "normal", {}, kInside, kBright, kInside, kInside.withAlpha (0.75f), white.withAlpha (0.35f) },
        { "hover changes nothing", { true, false, false, false }, kInside, kBright, kInside, kInside.withAlpha (0.75f),
          white.withAlpha (0.35f) },
        { "pressed", { true, true, false, false }, kInside, kBright, pressedDark, pressedDark.withAlpha (0.75f),
          white.withAlpha (0.35f) },
        { "disabled", { false, false, true, false }, kInside, kDim, kDim, kDim.withAlpha (0.75f), white.withAlpha (0.35f) },
        { "light inside ink", {}, white, kBright, white, white.withAlpha (0.7f), juce::Colours::black.withAlpha (0.42f) },
        { "light inside ink pressed", { false, true, false, false }, white, kBright, pressedLight,
          pressedLight.withAlpha (0.7f), juce::Colours::black.withAlpha (0.42f) },
        { "transparent inside ink counts as light", {}, juce::Colours::transparentBlack, kBright,
          juce::Colours::transparentBlack, juce::Colours::transparentBlack.withAlpha (0.7f),
          juce::Colours::black.withAlpha (0.42f) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto layout = layoutOf (KnobSize::large, { 0, 0 }, 160, { "t", "5 s", "sub", "lo", "hi" }, c.state, c.inside);
        ASSERT_EQ (layout.items.size(), 6u);
        EXPECT_EQ (layout.items[0].colour, c.title);
        EXPECT_EQ (layout.items[1].colour, c.number);
        EXPECT_EQ (layout.items[2].colour, c.unit);
        EXPECT_EQ (layout.items[1].haloColour, c.capHalo);
        EXPECT_EQ (layout.items[2].haloColour, c.capHalo);
        // Sub text, min and max keep one colour and one halo in every case, disabled included.
        for (const size_t i : { 3u, 4u, 5u })
        {
            EXPECT_EQ (layout.items[i].colour, kMuted);
            EXPECT_EQ (layout.items[i].haloColour, juce::Colours::black.withAlpha (0.42f));
        }
        EXPECT_EQ (layout.items[0].haloColour, juce::Colours::black.withAlpha (0.42f));
    }
}

TEST_F (KnobLayoutTest, FootValueColourFollowsTheState)
{
    struct Case
    {
        const char* name;
        State state;
        juce::Colour value;
    };
    // The pressed value is mixed towards white although layoutOf passes the dark kInside, so the
    // inside ink has no say in a foot knob's value colour.
    const Case cases[] = { { "normal", {}, kBright },
                           { "pressed", { false, true, false, false }, kAccent.interpolatedWith (juce::Colours::white, 0.35f) },
                           { "disabled", { false, false, true, false }, kDim } };
    for (const auto& c : cases)
    {
        const auto layout = layoutOf (KnobSize::foot, { 0, 0 }, 24, { "in", "0 dB", {}, {}, {} }, c.state);
        ASSERT_EQ (layout.items.size(), 2u);
        EXPECT_EQ (layout.items[0].colour, kMuted) << c.name;
        EXPECT_EQ (layout.items[1].colour, c.value) << c.name;
    }
}

TEST_F (KnobLayoutTest, InkBoundsCoverWhatIsDrawn)
{
    // With the centre at x = 100 the title box spans 36 to 82 and the value box 118 to 170, so
    // both fit in the 200 x 40 image and no ink is lost at its edge.
    const auto layout = layoutOf (KnobSize::foot, { 100, 20 }, 24, { "mix", "100 %", {}, {}, {} });
    for (const auto& item : layout.items)
    {
        SCOPED_TRACE (item.text);
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        {
            // The inner scope destroys the Graphics before the pixels are read, so any pending
            // drawing has reached the image.
            juce::Graphics g (image);
            item.draw (g);
        }
        const auto ink = item.inkBounds();
        ASSERT_FALSE (ink.isEmpty());
        EXPECT_TRUE (item.box.contains (ink.getCentre()));
        // One pixel of slack, then rounding outwards, leaves room for antialiased edges beyond the
        // exact outline.
        const auto area = ink.expanded (1.0f).getSmallestIntegerContainer();
        int inside = 0, outside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    ++(area.contains (x, y) ? inside : outside);
        // Without this check an item that drew nothing would pass, as outside would be 0 as well.
        EXPECT_GT (inside, 10);
        EXPECT_EQ (outside, 0);
    }
}

// A large knob centred on (168, 292) in its parent, at value 42, so its functions yield "42 %" and
// "mild" (42 is not above 50).
class KitKnobTextTest : public GuiTest
{
protected:
    KitKnobTextTest()
    {
        knob.setRange (0.0, 100.0);
        knob.setValue (42.0);
        knob.setBounds (dialcraft::Knob::boundsFor (KnobSize::large, { 168, 292 }, 160));
        knob.diameter = 160;
        // centre is in the knob's own coordinates, so the position is subtracted. This has to come
        // after setBounds, which sets that position.
        knob.centre = juce::Point<float> (168, 292) - knob.getPosition().toFloat();
        knob.texts.minLabel = "dry";
        knob.texts.maxLabel = "loud";
        // A marker that differs from what valueText returns: it must not show up in the layout,
        // and it must still be here afterwards.
        knob.texts.value = "stored";
        knob.valueText = [] (double v) { return juce::String (juce::roundToInt (v)) + " %"; };
        knob.subText = [] (double v) { return v > 50 ? "hot" : "mild"; };
    }

    clx::ui::KitKnob knob { "Horn", KnobSize::large };
};

TEST_F (KitKnobTextTest, LayoutUsesTheTextFunctionsWithoutStoringThem)
{
    const auto layout = knob.layout();
    std::vector<juce::String> texts;
    for (const auto& item : layout.items)
        texts.push_back (item.text);
    // "HORN" comes from the constructor argument, and "42 %" is split at its space into number and
    // unit.
    EXPECT_EQ (texts, (std::vector<juce::String> { "HORN", "42", "%", "MILD", "DRY", "LOUD" }));
    EXPECT_EQ (knob.texts.value, "stored");
    EXPECT_EQ (knob.texts.sub, "");
}

TEST_F (KitKnobTextTest, CollectTextSeparatesCapValuesFromLabels)
{
    std::vector<clx::ui::TextItem> items;
    items.push_back ({}); // appends, never clears
    knob.collectText (items);
    ASSERT_EQ (items.size(), 7u);

    const auto layout = knob.layout();
    // layout() works in the knob's coordinates and collectText in the parent's; o is the offset
    // between them.
    const auto o = knob.getPosition().toFloat();
    const juce::Rectangle<float> cap { 168 - 65, 292 - 65, 130, 130 };
    const char* roles[] = { "label", "value", "value", "label", "label", "label" };
    for (size_t i = 0; i < 6; ++i)
    {
        const auto& item = items[i + 1];
        SCOPED_TRACE (item.text);
        EXPECT_EQ (item.text, layout.items[i].text);
        EXPECT_EQ (item.ink, layout.items[i].inkBounds() + o);
        EXPECT_EQ (item.role, roles[i]);
        // Texts on the cap carry its 130 pixel square as their limit, the round flag and the cap's
        // centre x. Labels carry an empty rectangle, false and -1 instead.
        const bool value = item.role == "value";
        EXPECT_EQ (item.allowed, value ? cap : juce::Rectangle<float>());
        EXPECT_EQ (item.round, value);
        EXPECT_EQ (item.centreX, value ? 168.0f : -1.0f);
    }
}

TEST_F (KitKnobTextTest, FootKnobWithoutTextsReportsNothing)
{
    clx::ui::KitKnob foot ("Mix", KnobSize::foot);
    // The constructor has already put "Mix" into the title, so it must be cleared to leave the
    // knob without texts.
    foot.texts.title = {};
    std::vector<clx::ui::TextItem> items;
    foot.collectText (items);
    EXPECT_TRUE (items.empty());
}
} // namespace
