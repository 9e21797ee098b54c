/*
 * Checks clx::ui::LookAndFeel, first by number (menu sizes, tooltip placement, typeface choice)
 * and then by drawing menus, tooltips and the corner resizer into images and sampling their
 * pixels. The Look fixture starts JUCE and owns the object under test; a test sets its scale
 * before asking for menu sizes or drawing. MenuPicture takes the place of JUCE's popup window: it
 * measures the rows, stacks them and draws them, so the pixel checks can find each row by index.
 * The picture tests run at scales 1 and 2 and also save their images.
 */
#include "support/PictureFiles.h"
#include "editor/LookAndFeel.h"
#include "editor/Theme.h"

#include <gtest/gtest.h>

namespace
{
using clx::ui::col::accent;
using clx::ui::col::darkHot;

struct Look : ::testing::Test
{
    // Declared before look, so JUCE is up before the look and feel is built and shuts down after
    // it is destroyed.
    juce::ScopedJuceInitialiser_GUI gui;
    clx::ui::LookAndFeel look;
};

TEST_F (Look, PopupMenuSizesGrowWithTheScale)
{
    struct Case
    {
        float scale;
        int item, separator, border, header, headerShown;
        float font;
    };

    // Sizes are the scale 1 values multiplied and rounded: at 0.75 the separator is 9 * 0.75 =
    // 6.75, so 7. headerShown adds half again, 12 + 6 = 18.
    const Case cases[] = {
        { 1.0f, 28, 9, 6, 16, 24, 14.0f },
        { 2.0f, 56, 18, 12, 32, 48, 28.0f },
        { 0.75f, 21, 7, 4, 12, 18, 10.5f }, // 4.5 rounds to even
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale);
        look.scale = c.scale;
        int w = 0, h = 0;

        look.getIdealPopupMenuItemSize ("Save preset...", false, 17, w, h);
        EXPECT_EQ (h, c.item) << "whatever standard height the menu passes";
        // An item leaves one item height of room in addition to the text on each side together, so
        // text plus 56 at scale 1.
        EXPECT_EQ (w, juce::roundToInt (look.getPopupMenuFont().getStringWidthFloat ("Save preset...") + 2.0f * (float) c.item));

        look.getIdealPopupMenuItemSize ({}, true, 17, w, h);
        EXPECT_EQ (w, 50);
        EXPECT_EQ (h, c.separator);

        // A standard height of -1 is how JUCE's popup menu asks for the size of a section header;
        // it then adds half to the height, which headerShown accounts for.
        look.getIdealPopupMenuItemSize ("Factory", false, -1, w, h);
        EXPECT_EQ (h, c.header);
        EXPECT_EQ (h + h / 2, c.headerShown);
        const auto headerFont = clx::ui::font (10.0f * c.scale, true, 1.4f * c.scale);
        EXPECT_EQ (w, juce::roundToInt (headerFont.getStringWidthFloat ("Factory") + 48.0f * c.scale)) << "measured as passed, not upper-cased";

        EXPECT_EQ (look.getPopupMenuBorderSize(), c.border);
        EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), c.font);
        // Compares addresses, so this also relies on typeface() returning the same shared object
        // on each call.
        EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr().get(), clx::ui::typeface (false).get());
    }
}

TEST_F (Look, TooltipsOpenAwayFromTheNearestEdgesAndStayInside)
{
    // Works out the bubble size separately from the code under test: text wrapped at 320 pixels,
    // plus 12 on the left and right and 8 above and below.
    const auto layoutSize = [] (const juce::String& text)
    {
        juce::AttributedString s;
        s.append (text, clx::ui::font (13.0f, false, 0.0f), clx::ui::col::white);
        juce::TextLayout layout;
        layout.createLayoutWithBalancedLineLengths (s, 320.0f);
        return juce::Point<int> ((int) layout.getWidth() + 24, (int) layout.getHeight() + 16);
    };

    const juce::String tip ("Previous preset.");
    const auto size = layoutSize (tip);
    // The origin is not zero, so mixing up editor and local coordinates would show. The centre,
    // where the opening side flips, is (580, 350).
    const juce::Rectangle<int> editor (100, 50, 960, 600);

    struct Case
    {
        const char* name;
        juce::Point<int> pointer;
        juce::Rectangle<int> expected;
    };

    // In the first half the bubble starts 12 right of and 18 below the pointer; in the second half
    // it ends 12 left of and 8 above it. The two axes are decided separately, as the fourth row
    // shows: right of the pointer but above it.
    const Case cases[] = {
        { "top left: right of and below the pointer", { 300, 120 }, { 312, 138, size.x, size.y } },
        { "bottom right: left of and above the pointer", { 900, 500 }, { 900 - size.x - 12, 500 - size.y - 8, size.x, size.y } },
        { "at the centre counts as the first half", { 580, 350 }, { 592, 368, size.x, size.y } },
        { "pushed back in at the right edge", { 560, 640 }, { 572, 640 - size.y - 8, size.x, size.y } },
        { "pushed back in at the bottom", { 150, 340 }, { 162, 358, size.x, size.y } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto expected = c.expected;
        // The rows state only the offset from the pointer; the limits of the editor area are
        // applied here.
        expected.setX (juce::jlimit (editor.getX(), editor.getRight() - size.x, expected.getX()));
        expected.setY (juce::jlimit (editor.getY(), editor.getBottom() - size.y, expected.getY()));
        EXPECT_EQ (look.getTooltipBounds (tip, c.pointer, editor), expected);
    }

    // The centre of this area is (100, 180), so the pointer at (150, 200) is in the second half on
    // both axes.
    const juce::Rectangle<int> narrow (40, 30, 120, 300);
    const auto wide = look.getTooltipBounds ("Menu: reset, save and load preset files, check for updates.", { 150, 200 }, narrow);
    EXPECT_EQ (wide.getX(), narrow.getX()) << "a bubble wider than the editor starts at its left edge";
    EXPECT_EQ (wide.getWidth(), narrow.getWidth());
    EXPECT_LT (wide.getBottom(), 200) << "below the centre it opens above the pointer";
}

TEST_F (Look, OnlyTheDefaultSansSerifBecomesDmSans)
{
    struct Case
    {
        const char* name;
        juce::Font font;
        bool dmSans;
    };

    const Case cases[] = {
        { "default regular", juce::Font (15.0f), true },
        { "default bold", juce::Font (15.0f, juce::Font::bold), true },
        { "monospaced", juce::Font (juce::Font::getDefaultMonospacedFontName(), 15.0f, juce::Font::plain), false },
        { "serif", juce::Font (juce::Font::getDefaultSerifFontName(), 15.0f, juce::Font::plain), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto face = look.getTypefaceForFont (c.font);
        ASSERT_NE (face, nullptr);
        // Regular and bold must each map to the matching face, while the other families must
        // resolve to some different, non-null face.
        EXPECT_EQ (face.get() == clx::ui::typeface (c.font.isBold()).get(), c.dmSans);
    }
}

// The defaults describe a plain active item, so a row spells out values up to the last one it
// changes.
struct MenuRow
{
    const char* text;
    bool header = false, separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
    const char* shortcut = "";
};

// PopupMenuPicture refers to these rows by index, so adding or moving one means updating its
// areas. "Locked" is highlighted on purpose although it is inactive, to show that no highlight is
// drawn for it.
const MenuRow kMenuRows[] = {
    { "Factory", true },
    { "Plain", false, false, true, false, true },
    { "Wide", false, false, true, true },
    { "Locked", false, false, false, true, false, false, "Ctrl+L" },
    { "", false, true },
    { "More", false, false, true, false, false, true },
};

// A menu drawn item by item the way JUCE's popup menu lays it out.
struct MenuPicture
{
    MenuPicture (clx::ui::LookAndFeel& look)
    {
        const int border = look.getPopupMenuBorderSize();
        int width = 0, y = border;

        for (const auto& row : kMenuRows)
        {
            int w = 0, h = 0;
            look.getIdealPopupMenuItemSize (row.text, row.separator, row.header ? -1 : 20, w, h);
            if (row.header)
            {
                // JUCE enlarges section headers by half in height and a quarter in width after
                // asking for their size.
                h += h / 2;
                w += w / 4;
            }
            // The width stays 0 for now, because the common row width is known only after the
            // whole list has been measured.
            areas.add ({ border, y, 0, h });
            width = juce::jmax (width, w);
            y += h;
        }

        // Menus are at least 160 scaled pixels wide, and each row gets the width of the widest.
        width = juce::jmax (width, juce::roundToInt (160.0f * look.scale));
        for (auto& a : areas)
            a.setWidth (width);

        // At scale 1 the rows add up to 24 + 3 * 28 + 9 + 28 = 145 pixels, so with two borders of
        // 6 the image is 157 high.
        image = juce::Image (juce::Image::RGB, width + 2 * border, y + border, true);
        juce::Graphics g (image);
        look.drawPopupMenuBackground (g, image.getWidth(), image.getHeight());

        for (int i = 0; i < areas.size(); ++i)
        {
            const auto& row = kMenuRows[i];
            if (row.header)
                look.drawPopupMenuSectionHeader (g, areas[i], row.text);
            else
                look.drawPopupMenuItem (g, areas[i], row.separator, row.active, row.highlighted, row.ticked, row.subMenu,
                                        row.text, row.shortcut, nullptr, nullptr);
        }
    }

    juce::Array<juce::Rectangle<int>> areas;
    juce::Image image;
};

// Combines the Look fixture with a scale parameter, so each TEST_P below runs once per scale.
struct LookAtScale : Look, ::testing::WithParamInterface<float>
{
};

TEST_P (LookAtScale, PopupMenuPicture)
{
    const float s = GetParam();
    look.scale = s;
    const MenuPicture menu (look);
    const auto& image = menu.image;
    savePicture (image, "popup-menu@" + juce::String (s, 0) + "x");

    EXPECT_EQ (image.getPixelAt (0, 0), darkHot) << "outline";
    EXPECT_EQ (image.getPixelAt (image.getWidth() / 2, image.getHeight() - 1), darkHot);
    EXPECT_EQ (image.getPixelAt (3, image.getHeight() / 2), juce::Colours::black) << "background inside the border";

    const auto& ticked = menu.areas[1];
    // The horizontal padding of a row. Text starts after two of these, and the tick dot lies
    // within the second.
    const int p = juce::roundToInt (12.0f * s);
    EXPECT_EQ (image.getPixelAt (ticked.getX() + p + 2, ticked.getCentreY()), accent) << "tick dot";

    const auto& wide = menu.areas[2];
    // 6 scaled pixels in from either end is still in the padding, so the sample hits the highlight
    // and not a glyph.
    EXPECT_EQ (image.getPixelAt (wide.getX() + juce::roundToInt (6.0f * s), wide.getCentreY()), darkHot) << "highlight";
    EXPECT_EQ (image.getPixelAt (wide.getRight() - juce::roundToInt (6.0f * s), wide.getCentreY()), darkHot);
    EXPECT_NEAR (brightest (image, wide.withTrimmedLeft (2 * p)), 240, 2) << "active text in the palette's white";

    const auto& locked = menu.areas[3];
    EXPECT_EQ (image.getPixelAt (locked.getX() + juce::roundToInt (6.0f * s), locked.getCentreY()), juce::Colours::black)
        << "a disabled item shows no highlight";
    // Limited to 40 scaled pixels so that the brighter shortcut at the right does not count. The
    // expected 115 is 0.45 * 255 = 114.75.
    const auto lockedText = locked.withTrimmedLeft (2 * p).withWidth (juce::roundToInt (40.0f * s));
    EXPECT_NEAR (brightest (image, lockedText), 115, 3) << "disabled text at 45 % white";
    EXPECT_NEAR (brightest (image, locked.withLeft (locked.getRight() - 2 * p - juce::roundToInt (30.0f * s)).withWidth (juce::roundToInt (30.0f * s))),
                 170, 3) << "its shortcut stays soft";

    const auto& separator = menu.areas[4];
    // The line lies on row (9 - 1) / 2 = 4 of the separator at scale 1 and on row 17 / 2 = 8 at
    // scale 2, and is one pixel high in both.
    const int lineY = separator.getY() + (separator.getHeight() - 1) / 2;
    EXPECT_EQ (image.getPixelAt (separator.getCentreX(), lineY), juce::Colour (0xff3c3c3c)) << "faint over black";
    EXPECT_EQ (image.getPixelAt (separator.getX() + 9, lineY), juce::Colours::black) << "10 pixels in from the side";
    EXPECT_EQ (image.getPixelAt (separator.getCentreX(), lineY - 1), juce::Colours::black) << "one pixel high";

    const auto& more = menu.areas[5];
    // The arrow ends one padding in from the right. Its tip is antialiased, so a small block is
    // searched for anything above 60 instead of testing one exact colour.
    const auto arrowTip = juce::Point<int> (more.getRight() - p, more.getCentreY());
    EXPECT_GT (brightest (image, juce::Rectangle<int> (arrowTip.x - 2, arrowTip.y - 1, 3, 3)), 60) << "submenu arrow";
    EXPECT_EQ (brightest (image, more.withTrimmedLeft (more.getWidth() / 2).withWidth (more.getWidth() / 4)), 0)
        << "nothing else at the right of an item without shortcut";

    const auto& header = menu.areas[0];
    // Stops one pixel short of the text start: at scale 1 the first 23 columns must be black.
    EXPECT_EQ (brightest (image, header.withWidth (juce::roundToInt (24.0f * s) - 1)), 0) << "header text starts 24 in";
    EXPECT_NEAR (brightest (image, header.withTrimmedLeft (juce::roundToInt (24.0f * s))), 170, 3) << "header in soft";
}

TEST_P (LookAtScale, TooltipAndResizerPictures)
{
    const float s = GetParam();
    look.scale = s;
    const juce::String tip ("ENGAGE: the megaphone in or out, click-free.");
    // The pointer is in the first half on both axes, giving 10 + 12 = 22 and 10 + 18 = 28 whatever
    // the menu scale is.
    const auto bounds = look.getTooltipBounds (tip, { 10, 10 }, { 0, 0, 960, 600 });
    EXPECT_EQ (bounds.getPosition(), juce::Point<int> (22, 28)) << "tooltips keep their size at every scale";

    juce::Image image (juce::Image::RGB, bounds.getWidth(), bounds.getHeight(), true);
    {
        juce::Graphics g (image);
        look.drawTooltip (g, tip, image.getWidth(), image.getHeight());
    }
    savePicture (image, "tooltip@" + juce::String (s, 0) + "x");

    EXPECT_EQ (image.getPixelAt (0, 0), darkHot);
    EXPECT_EQ (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1), darkHot);
    // Column 0 is the outline, so the blank strip covers columns 1 to 11 and text may begin at 12.
    // The next check does the same for rows 1 to 7.
    EXPECT_EQ (brightest (image, { 1, 1, 11, image.getHeight() - 2 }), 0) << "12 pixels of margin on the left";
    EXPECT_EQ (brightest (image, { 1, 1, image.getWidth() - 2, 7 }), 0) << "8 pixels of margin on top";
    EXPECT_NEAR (brightest (image, image.getBounds().reduced (12, 8)), 240, 2);

    const int size = juce::roundToInt (16.0f * s);
    for (bool hot : { false, true })
    {
        SCOPED_TRACE (hot ? "hovered" : "idle");
        juce::Image corner (juce::Image::RGB, size, size, true);
        {
            juce::Graphics g (corner);
            look.drawCornerResizer (g, size, size, hot, false);
        }
        savePicture (corner, juce::String ("resizer-") + (hot ? "hot@" : "idle@") + juce::String (s, 0) + "x");
        // The sampled dot lies at 85 % of the side on both axes: 13.6 gives 14 at scale 1, and
        // 27.2 gives 27 at scale 2.
        const int dot = juce::roundToInt (0.85f * (float) size);
        // The wide tolerance allows for antialiasing of such a small dot, yet still keeps idle (at
        // most 85) well apart from hovered (at least 215).
        EXPECT_NEAR (brightest (corner, { dot - 1, dot - 1, 2, 2 }), hot ? 240 : 60, 25);
        EXPECT_EQ (brightest (corner, { 0, 0, size / 2, size / 2 }), 0) << "the dots keep to the corner";
    }
}

// The suffix becomes x1 or x2. It drops the fraction, so a further scale such as 1.5 would clash
// with 1, and test names have to be unique.
INSTANTIATE_TEST_SUITE_P (Scales, LookAtScale, ::testing::Values (1.0f, 2.0f),
                          [] (const auto& info) { return "x" + std::to_string ((int) info.param); });
} // namespace
