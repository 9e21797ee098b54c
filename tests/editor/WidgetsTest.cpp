/*
 * Tests the small widgets of the editor: the level meter, the power key, the icon and caption keys
 * and the preset well. The meter is driven through push, which takes two linear levels and the
 * ticks since the last call, and its fields are then read directly. Its paint goes through
 * pictures cached per scale and size. The widgets also list their texts through collectText, with
 * ink rectangles in canvas coordinates, and these are compared with measureLine for the expected
 * font and anchor.
 */
#include "support/GuiTest.h"

#include "editor/widgets/DotMeter.h"
#include "editor/widgets/Key.h"
#include "editor/widgets/PowerKey.h"
#include "editor/widgets/PresetWell.h"
#include "editor/TextLayout.h"
#include "editor/Theme.h"

#include <vector>

namespace
{
using clx::ui::DotMeter;

class MeterTest : public GuiTest
{
protected:
    DotMeter meter { "IN" };
};

TEST_F (MeterTest, FirstSilentPushSettlesAndRepaints)
{
    // Silence equals the resting peak of -100 dB, and a level that reaches the held peak starts
    // the hold again, so holdTicks is the full 30 and not 28.
    meter.push (0.0f, 0.0f, 2);
    EXPECT_EQ (meter.barL, 0.0f);
    EXPECT_EQ (meter.barR, 0.0f);
    EXPECT_EQ (meter.peakDb, -100.0f);
    EXPECT_EQ (meter.holdTicks, 30);
    EXPECT_EQ (DotMeter::readoutText (meter.peakDb), "-INF DB");
    EXPECT_EQ (meter.shownL, 0);
    EXPECT_EQ (meter.shownR, 0);
    // The key that stands for -INF, so the shown values now match silence and an equal push
    // changes nothing.
    EXPECT_EQ (meter.shownReadout, -10000);
}

TEST_F (MeterTest, SingleLevelsGiveBarsDotsAndReadout)
{
    struct Case
    {
        const char* name;
        float left, right;
        int ticks;
        float barL, barR;
        int dotsL, dotsR;
        const char* readout;
    };
    // A bar is (dB + 60) / 60, clamped to 0 to 1. Level 0.5 is -6.02 dB, so the bar is 53.98 / 60
    // = 0.89966, just short of the 29/32 that the 15th dot needs. The readout follows the louder
    // channel and is not clamped with the bar: 4.0 fills the bar but reads 12.0 DB.
    const Case cases[] = {
        { "full scale left", 1.0f, 0.0f, 1, 1.0f, 0.0f, 16, 0, "0.0 DB" },
        { "-60 dB is the floor of the bar", 0.001f, 0.0f, 2, 0.0f, 0.0f, 0, 0, "-60.0 DB" },
        { "half scale misses the 15th dot", 0.5f, 0.0f, 2, 0.8996567f, 0.0f, 14, 0, "-6.0 DB" },
        { "right channel alone", 0.0f, 0.25f, 2, 0.0f, 0.7993134f, 0, 13, "-12.0 DB" },
        { "negative level is silence", -0.5f, -1.0f, 2, 0.0f, 0.0f, 0, 0, "-INF DB" },
        { "over full scale clamps the bar", 4.0f, 2.0f, 2, 1.0f, 1.0f, 16, 16, "12.0 DB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new meter for each row, since bars fall slowly and the peak is held, so earlier levels
        // would leak into the next case.
        DotMeter m ("OUT");
        m.push (c.left, c.right, c.ticks);
        EXPECT_NEAR (m.barL, c.barL, 1.0e-5f);
        EXPECT_NEAR (m.barR, c.barR, 1.0e-5f);
        EXPECT_EQ (DotMeter::litDots (m.barL), c.dotsL);
        EXPECT_EQ (DotMeter::litDots (m.barR), c.dotsR);
        EXPECT_EQ (DotMeter::readoutText (m.peakDb), c.readout);
    }
}

TEST_F (MeterTest, BarsFallAndThePeakHoldsThenFalls)
{
    meter.push (1.0f, 1.0f, 1);
    ASSERT_EQ (meter.peakDb, 0.0f);

    for (int push = 1; push <= 70; ++push)
    {
        SCOPED_TRACE (push);
        meter.push (0.0f, 0.0f, 2);
        // Bars lose 0.03 per tick, thus 0.06 per push of two ticks, and reach zero at push 17.
        const float expectedBar = std::max (0.0f, 1.0f - 0.06f * static_cast<float> (push));
        EXPECT_NEAR (meter.barL, expectedBar, 1.0e-5f);
        EXPECT_NEAR (meter.barR, expectedBar, 1.0e-5f);
        // The hold of 30 ticks is used up by the 15th push, and that same push already takes off 1
        // dB for each of its two ticks. The peak is -2 dB at push 15 and arrives at the -100 dB
        // floor at push 64.
        const float expectedPeak = push < 15 ? 0.0f : std::max (-100.0f, -2.0f * static_cast<float> (push - 14));
        EXPECT_FLOAT_EQ (meter.peakDb, expectedPeak);
    }
    EXPECT_EQ (DotMeter::readoutText (meter.peakDb), "-INF DB");
}

TEST_F (MeterTest, HeldPeakNeverFallsBelowTheCurrentPeak)
{
    meter.push (1.0f, 0.0f, 2);
    for (int i = 0; i < 15; ++i)
        meter.push (0.9f, 0.0f, 2); // -0.915 dB: held at 0 for the hold time
    // On the 15th push the fall would lead to -2 dB, which is below the present -0.915 dB. The
    // peak stops at the present level instead, and the hold starts anew.
    EXPECT_FLOAT_EQ (meter.peakDb, 20.0f * std::log10 (0.9f));
    EXPECT_EQ (meter.holdTicks, 30);
}

TEST_F (MeterTest, NegativeTicksCountAsOne)
{
    meter.push (1.0f, 1.0f, 1);
    meter.push (0.0f, 0.0f, -5);
    // One tick's worth of fall: the bar goes from 1 to 0.97 and the hold from 30 to 29. A negative
    // count must not raise the bar or lengthen the hold.
    EXPECT_NEAR (meter.barL, 0.97f, 1.0e-6f);
    EXPECT_EQ (meter.holdTicks, 29);
}

TEST_F (MeterTest, RepaintsOnlyWhenAShownValueChanges)
{
    meter.push (0.5f, 0.5f, 2);
    // The shown fields hold what was last put on screen: lit dots per channel and the readout in
    // tenths of a decibel.
    const int l = meter.shownL, readout = meter.shownReadout;
    meter.push (0.5f, 0.5f, 2); // same dots, same readout
    EXPECT_EQ (meter.shownL, l);
    EXPECT_EQ (meter.shownReadout, readout);
    meter.push (0.9f, 0.5f, 2);
    // Level 0.9 is -0.915 dB, a bar of 0.985, which lies above the 31/32 of the last dot. The
    // readout key is -9.15 rounded to -9.
    EXPECT_EQ (meter.shownL, 16);
    EXPECT_EQ (meter.shownReadout, juce::roundToInt (20.0f * std::log10 (0.9f) * 10.0f));
}

TEST_F (MeterTest, PicturesAreRebuiltOnlyForANewScaleOrSize)
{
    meter.setBounds (16, 544, 112, 56);
    // Paints through a scaled context, as a zoomed window would, and returns the address of the
    // cached pixels. A changed address tells that the picture was built again.
    const auto paintAt = [this] (float scale) {
        juce::Image target (juce::Image::RGB, 300, 150, true);
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        meter.paint (g);
        return meter.baseImage.isValid() ? static_cast<const void*> (meter.baseImage.getPixelData()) : nullptr;
    };

    const auto first = paintAt (1.0f);
    EXPECT_EQ (meter.builtScale, 1.0f);
    // The base picture is opaque, while the lit one has an alpha channel and can be laid over it.
    EXPECT_EQ (meter.baseImage.getFormat(), juce::Image::RGB);
    EXPECT_EQ (meter.litImage.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (meter.baseImage.getBounds(), juce::Rectangle<int> (112, 56));
    EXPECT_EQ (meter.litImage.getBounds(), juce::Rectangle<int> (112, 56));

    struct Step
    {
        const char* name;
        float scale;
        bool rebuilds;
        int width;
    };
    // Pictures are made in physical pixels, so 112 units at 1.5 give 168. The step to 1.0009 is
    // too small to count and keeps the picture built for scale 1.
    const Step steps[] = { { "same scale", 1.0f, false, 112 },
                           { "within a thousandth", 1.0009f, false, 112 },
                           { "window at 150 %", 1.5f, true, 168 },
                           { "window at 200 %", 2.0f, true, 224 } };
    auto last = first;
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.name);
        const auto now = paintAt (s.scale);
        EXPECT_EQ (now != last, s.rebuilds);
        EXPECT_EQ (meter.baseImage.getWidth(), s.width);
        last = now;
    }

    // A new size drops the pictures at once, and the next paint makes them again: 60 units at
    // scale 2 are 120 rows.
    meter.setSize (112, 60);
    EXPECT_TRUE (meter.baseImage.isNull());
    paintAt (2.0f);
    EXPECT_EQ (meter.baseImage.getHeight(), 120);
}

TEST (MeterDots, LightFromOddThirtySeconds)
{
    struct Case
    {
        float bar;
        int dots;
    };
    // Dot n lights from (2n - 1) / 32, the middle of its sixteenth of the bar. A bar of 0.5 is
    // 16/32, past the 15 of dot 8 but short of the 17 of dot 9. These limits are exact in float,
    // so the rows can sit right on them.
    const Case cases[] = { { 0.0f, 0 },   { 1.0f / 32.0f - 1.0e-6f, 0 }, { 1.0f / 32.0f, 1 }, { 3.0f / 32.0f, 2 },
                           { 0.5f, 8 },   { 29.0f / 32.0f, 15 },         { 0.9f, 14 },        { 31.0f / 32.0f, 16 },
                           { 1.0f, 16 } };
    for (const auto& c : cases)
        EXPECT_EQ (DotMeter::litDots (c.bar), c.dots) << c.bar;
}

TEST (MeterReadout, KeyAndText)
{
    struct Case
    {
        float db;
        int key;
        const char* text;
    };
    // The key is the level in tenths, rounded, and from -99 dB down it becomes -10000. Hence
    // -98.96 rounds to -990 and reads -99.0 DB, while -99 itself reads -INF DB.
    const Case cases[] = { { -100.0f, -10000, "-INF DB" }, { -99.0f, -10000, "-INF DB" }, { -98.96f, -990, "-99.0 DB" },
                           { -12.34f, -123, "-12.3 DB" },  { 0.0f, 0, "0.0 DB" },            { 3.06f, 31, "3.1 DB" } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (DotMeter::readoutKey (c.db), c.key) << c.db;
        EXPECT_EQ (DotMeter::readoutText (c.db), c.text) << c.db;
    }
}

TEST_F (MeterTest, ReportsItsFourTextsInCanvasCoordinates)
{
    meter.setBounds (132, 544, 112, 56);
    meter.push (0.5f, 0.0f, 2);
    std::vector<clx::ui::TextItem> items;
    meter.collectText (items);
    ASSERT_EQ (items.size(), 4u);

    struct Expected
    {
        const char* text;
        juce::Font font;
        float x, y, centreX;
    };
    // x and y are the anchor inside the meter, centreX is on the canvas: 132 + 54 = 186. The
    // channel letters report -1, as they name no centre to be held to.
    const Expected expected[] = {
        { "IN", clx::ui::font (8.5f, true, 1.4f), 54, 10, 186 },
        { "-6.0 DB", clx::ui::font (8.0f, false, 0.7f), 54, 46, 186 },
        { "L", clx::ui::font (6.5f, true, 0.0f), 6, 24, -1 },
        { "R", clx::ui::font (6.5f, true, 0.0f), 6, 32, -1 },
    };
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (expected[i].text);
        EXPECT_EQ (items[i].text, expected[i].text);
        EXPECT_EQ (items[i].role, "meter");
        EXPECT_TRUE (items[i].allowed.isEmpty());
        EXPECT_FALSE (items[i].round);
        EXPECT_EQ (items[i].centreX, expected[i].centreX);
        // The font is measured at the local anchor and then moved by the meter's position.
        // Measuring with the position already added could differ in the last float digits, and
        // this comparison is exact.
        EXPECT_EQ (items[i].ink, clx::ui::measureLine (expected[i].text, expected[i].font, expected[i].x, expected[i].y,
                                                       juce::Justification::centred)
                                     + juce::Point<float> (132, 544));
    }
}

class PowerKeyTest : public GuiTest
{
protected:
    clx::ui::PowerKey key;
};

TEST_F (PowerKeyTest, DiscAndCaptionTakeClicksButNotTheGap)
{
    key.setSize (110, 56);
    struct Case
    {
        const char* name;
        int x, y;
        bool hit;
    };
    // The disc has its centre at (84, 28) and reaches 15 pixels: (99, 28) and (84, 13) hit, (100,
    // 28) misses. The caption strip still hits at x = 61 and y = 37, but not at y = 38, and x = 65
    // falls between the two.
    const Case cases[] = {
        { "disc centre", 84, 28, true },         { "disc edge", 99, 28, true },
        { "just off the disc", 100, 28, false }, { "gap between", 65, 28, false },
        { "caption strip", 40, 30, true },       { "caption strip edge", 61, 37, true },
        { "above the strip", 40, 18, false },    { "below the strip", 20, 38, false },
        { "disc top", 84, 13, true },            { "right of the disc", 105, 28, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (key.hitTest (c.x, c.y), c.hit) << c.name;
}

TEST_F (PowerKeyTest, StartsEngagedAndReportsItsCaption)
{
    EXPECT_TRUE (key.engaged);
    EXPECT_FALSE (key.getWantsKeyboardFocus());
    key.setBounds (840, 544, 110, 56);
    std::vector<clx::ui::TextItem> items;
    key.collectText (items);
    ASSERT_EQ (items.size(), 1u);
    EXPECT_EQ (items[0].text, "ENGAGE");
    EXPECT_EQ (items[0].role, "label");
    EXPECT_EQ (items[0].centreX, -1.0f);
    const auto ink = items[0].ink;
    // The caption sits at half the key's height, 544 + 28 = 572.
    EXPECT_NEAR (ink.getCentreY(), 572.0f, 0.3f);
    // The caption must end by x = 58 inside the key, clear of the disc; one pixel is allowed for
    // the ink's edge.
    EXPECT_LE (ink.getRight(), 840.0f + 58.0f + 1.0f);
}

class KeyTest : public GuiTest
{
};

TEST_F (KeyTest, ReportsOnlyHelpAndCaptions)
{
    struct Case
    {
        const char* name;
        // Components cannot be copied, so the case owns its key through a pointer and is itself
        // moved into the vector.
        std::unique_ptr<clx::ui::Key> key;
        juce::Rectangle<int> bounds;
        const char* text; // nullptr: nothing reported
        juce::Font font;
        bool round;
        juce::Rectangle<float> allowed;
    };
    std::vector<Case> cases;
    cases.push_back ({ "save", std::make_unique<clx::ui::Key> (clx::ui::Icon::save), { 40, 7, 28, 26 }, nullptr, {}, false, {} });
    // The question mark must stay in a circle around the key's centre, (900 + 14, 7 + 13) = (914,
    // 20). The rectangle is that circle's box, 12.3 wide, so it starts 6.15 to the left and above.
    cases.push_back ({ "help", std::make_unique<clx::ui::Key> (clx::ui::Icon::help), { 900, 7, 28, 26 }, "?",
                       clx::ui::font (8.2f, true, 0.0f), true, { 914.0f - 6.15f, 20.0f - 6.15f, 12.3f, 12.3f } });
    // A caption may use the whole key, so the allowed area is the key's bounds.
    cases.push_back ({ "caption", std::make_unique<clx::ui::Key> (juce::String ("A>B")), { 600, 7, 38, 26 }, "A>B",
                       clx::ui::font (10.0f, true, 0.4f), false, { 600, 7, 38, 26 } });
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.key->setBounds (c.bounds);
        std::vector<clx::ui::TextItem> items;
        c.key->collectText (items);
        if (c.text == nullptr)
        {
            EXPECT_TRUE (items.empty());
            continue;
        }
        ASSERT_EQ (items.size(), 1u);
        const auto p = c.bounds.toFloat().getCentre();
        EXPECT_EQ (items[0].text, c.text);
        EXPECT_EQ (items[0].role, "key");
        EXPECT_EQ (items[0].round, c.round);
        EXPECT_EQ (items[0].centreX, p.x);
        EXPECT_NEAR (items[0].allowed.getX(), c.allowed.getX(), 1.0e-4f);
        EXPECT_NEAR (items[0].allowed.getY(), c.allowed.getY(), 1.0e-4f);
        EXPECT_NEAR (items[0].allowed.getWidth(), c.allowed.getWidth(), 1.0e-4f);
        EXPECT_NEAR (items[0].allowed.getHeight(), c.allowed.getHeight(), 1.0e-4f);
        EXPECT_EQ (items[0].ink, clx::ui::measureLine (c.text, c.font, p.x, p.y, juce::Justification::centred));
    }
}

TEST_F (KeyTest, ConstructionModes)
{
    clx::ui::Key icon (clx::ui::Icon::redo);
    clx::ui::Key caption (juce::String ("B"));
    EXPECT_TRUE (icon.showsIcon);
    EXPECT_TRUE (icon.caption.isEmpty());
    EXPECT_FALSE (caption.showsIcon);
    // A caption key still holds the menu icon, so icon alone does not tell it from a menu key;
    // showsIcon does.
    EXPECT_EQ (caption.icon, clx::ui::Icon::menu);
    for (const auto* key : { &icon, &caption })
    {
        EXPECT_FALSE (key->on);
        EXPECT_TRUE (key->getName().isEmpty());
        EXPECT_FALSE (key->getWantsKeyboardFocus());
    }
}

TEST_F (KeyTest, PresetWellReportsNameThenTag)
{
    clx::ui::PresetWell well;
    EXPECT_EQ (well.presetName, "CHEAP BULLHORN");
    EXPECT_TRUE (well.factory);
    well.setBounds (300, 7, 208, 26);

    struct Case
    {
        const char* name;
        bool factory;
        const char* tag;
    };
    const Case cases[] = { { "factory", true, "FACTORY" }, { "user", false, "USER" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        well.factory = c.factory;
        std::vector<clx::ui::TextItem> items;
        well.collectText (items);
        ASSERT_EQ (items.size(), 2u);
        EXPECT_EQ (items[0].text, "CHEAP BULLHORN");
        EXPECT_EQ (items[1].text, c.tag);
        for (const auto& item : items)
        {
            EXPECT_EQ (item.role, "well");
            EXPECT_EQ (item.allowed, juce::Rectangle<float> (300, 7, 208, 26));
            EXPECT_EQ (item.centreX, -1.0f);
        }
        // Name and tag keep 10 pixels from the ends of the well: the name starts at 300 + 10 and
        // the tag ends at 300 + 208 - 10 = 498. Both are centred at 7 + 13 = 20.
        EXPECT_EQ (items[0].ink, clx::ui::measureLine ("CHEAP BULLHORN", clx::ui::font (10.5f, true, 0.6f), 310, 20,
                                                       juce::Justification::centredLeft));
        EXPECT_EQ (items[1].ink, clx::ui::measureLine (c.tag, clx::ui::font (7.5f, true, 1.0f), 498, 20,
                                                       juce::Justification::centredRight));
    }
}
} // namespace
