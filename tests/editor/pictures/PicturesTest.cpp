// Renders the editor's widgets and knobs at window scales 1 and 2 into PNG files and checks the
// pixels that their drawing fixes. Needs a display (run under xvfb-run).
#include "support/GuiTest.h"

#include "editor/widgets/DotMeter.h"
#include "editor/Icons.h"
#include "editor/widgets/Key.h"
#include "editor/widgets/KitKnob.h"
#include "editor/widgets/PowerKey.h"
#include "editor/widgets/PresetWell.h"
#include "editor/Theme.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Opaque, so any colour blended over it stays opaque and can be compared by red, green and blue
// alone.
const juce::Colour kBackdrop { 0xff34373eu };

// A grid of equal cells drawn at one physical scale, saved as one PNG.
class Sheet
{
public:
    // The sizes are logical and only the image is in physical pixels: 9 columns of 48 x 34 cells
    // in 3 rows make an image of 864 x 204 at scale 2. The row count is not kept, so a cell index
    // past the grid lands outside the image.
    Sheet (int cellWidth, int cellHeight, int columns, int rows, float scaleToUse)
        : cellW (cellWidth), cellH (cellHeight), cols (columns), scale (scaleToUse),
          image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (cellWidth * columns) * scaleToUse),
                 juce::roundToInt (static_cast<float> (cellHeight * rows) * scaleToUse), true)
    {
        juce::Graphics g (image);
        g.fillAll (kBackdrop);
    }

    // Paints one cell at once, before returning, so the callers may capture by reference and
    // change a shared widget between calls. A new Graphics for each cell keeps the transform and
    // clip of one cell out of the next.
    void draw (int cell, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        // Set after the scale, so the origin counts in logical units: a cell at x 48 starts at
        // physical pixel 96 at scale 2.
        g.setOrigin (origin (cell));
        // Keeps a widget that paints past its cell from spoiling the pixels checked in the
        // neighbouring cells.
        g.reduceClipRegion (0, 0, cellW, cellH);
        paint (g);
    }

    // The physical pixel under a logical point of a cell.
    juce::Colour at (int cell, juce::Point<float> p) const
    {
        // Rounding down finds the pixel that covers the point: (9, 17) in cell 9 of the key sheet
        // is (9, 51) on the sheet, so pixel (18, 102) at scale 2. Points must lie on the sheet, as
        // JUCE answers transparent black outside an image and a "not inked" check would accept
        // that.
        const auto q = (origin (cell).toFloat() + p) * scale;
        return image.getPixelAt (static_cast<int> (std::floor (q.x)), static_cast<int> (std::floor (q.y)));
    }

    // Whether any physical pixel within one pixel of a logical point passes the test.
    bool anyAround (int cell, juce::Point<float> p, const std::function<bool (juce::Colour)>& test) const
    {
        // The 3 x 3 block is counted in physical pixels, so at scale 2 it reaches only half as far
        // in logical units as at scale 1.
        const auto q = (origin (cell).toFloat() + p) * scale;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (test (image.getPixelAt (static_cast<int> (std::floor (q.x)) + dx, static_cast<int> (std::floor (q.y)) + dy)))
                    return true;
        return false;
    }

    void save (const juce::String& name) const
    {
        const juce::File folder (HOLLERDYNE_PICTURES_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (name + "@" + juce::String (juce::roundToInt (scale)) + "x.png");
        // A JUCE FileOutputStream continues at the end of an existing file, so a picture from an
        // earlier run has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }

private:
    // Cells run row by row, in logical units: cell 11 of a sheet with nine 48 x 34 columns is
    // column 2 of row 1, at (96, 34).
    juce::Point<int> origin (int cell) const { return { (cell % cols) * cellW, (cell / cols) * cellH }; }

    int cellW, cellH, cols;
    float scale;
    juce::Image image;
};

// Compares each channel on its own and ignores alpha, so expected colours should be blended to
// opaque with `over` first.
bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// The expected colour where translucent paint lies on a known one. The order matters: the upper
// colour comes first.
juce::Colour over (juce::Colour top, juce::Colour below)
{
    return below.overlaidWith (top);
}

// Warm yellow, also where anti-aliasing mixes it with what lies below.
bool isAccent (juce::Colour c)
{
    // The two differences shut out greys and white however bright they are, as their channels are
    // equal; the green one also shuts out plain reds.
    return c.getRed() > 140 && c.getRed() - c.getBlue() > 90 && c.getGreen() > c.getBlue() + 50;
}

// Brightness is that of the strongest channel, so a strong colour counts as ink as well as white
// does; alpha plays no part.
bool isInk (juce::Colour c)
{
    return c.getBrightness() > 0.5f;
}

// Hex digits with alpha, for the messages of failed colour checks.
std::string describe (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

// Runs each of its tests once per window scale; the logical coordinates in the checks stay the
// same, as Sheet does the scaling.
class Pictures : public GuiTest, public ::testing::WithParamInterface<float>
{
protected:
    float scale() const { return GetParam(); }
};

// Paints 27 keys in three rows of nine: icon keys at rest (cells 0 to 8), icon keys in one state
// each (9 to 17) and caption keys (18 to 26). The checks below address cells by these numbers, so
// the order of filling must stay.
TEST_P (Pictures, Keys)
{
    using clx::ui::Icon;
    using clx::ui::Key;
    struct Cell
    {
        std::unique_ptr<Key> key;
        bool on, hover, down, enabled;
    };
    std::vector<Cell> cells;
    for (int i = 0; i <= 8; ++i)
        cells.push_back ({ std::make_unique<Key> (static_cast<Icon> (i)), false, false, false, true });
    // The states take turns by icon number: cell 9 is lit, 10 hovered, 11 pressed, then 12 is lit
    // again.
    for (int i = 0; i <= 8; ++i)
        cells.push_back ({ std::make_unique<Key> (static_cast<Icon> (i)), i % 3 == 0, i % 3 == 1, i % 3 == 2, true });
    // Three cells per caption: at rest, lit, and hovered while disabled. "A" thus fills cells 18
    // to 20.
    const char* captions[] = { "A", "B", "A>B" };
    for (const auto* caption : captions)
    {
        cells.push_back ({ std::make_unique<Key> (juce::String (caption)), false, false, false, true });
        cells.push_back ({ std::make_unique<Key> (juce::String (caption)), true, false, false, true });
        cells.push_back ({ std::make_unique<Key> (juce::String (caption)), false, true, false, false });
    }

    Sheet sheet (48, 34, 9, 3, scale());
    for (size_t i = 0; i < cells.size(); ++i)
    {
        auto& c = cells[i];
        // Only the last caption, "A>B" in cells 24 to 26, gets the wider key: (24 - 18) / 3 is 2.
        // With the margin of 6 it ends at 44, inside the 48 of the cell.
        c.key->setBounds (0, 0, i >= 18 && (i - 18) / 3 == 2 ? 38 : 28, 26);
        c.key->on = c.on;
        c.key->setEnabled (c.enabled);
        // Hover and press go straight into paintButton, so no mouse is needed; lit and enabled are
        // read from the key and must be set before.
        sheet.draw (static_cast<int> (i), [&] (juce::Graphics& g) {
            g.setOrigin (6, 4);
            c.key->paintButton (g, c.hover, c.down);
        });
    }
    sheet.save ("keys");

    // Three units in from the key's left edge at half its height, beside the icon, which is
    // centred 14 units in. The 6 and 4 are the margin set while drawing.
    const juce::Point<float> fillSpot { 6 + 3, 4 + 13 };
    EXPECT_TRUE (near (sheet.at (0, fillSpot), clx::ui::col::dark)) << describe (sheet.at (0, fillSpot));
    // The lit fill is expected right on the backdrop, while the pressed one below is a thin white
    // veil on the dark fill.
    EXPECT_TRUE (near (sheet.at (9, fillSpot), over (clx::ui::col::white, kBackdrop)));
    EXPECT_TRUE (near (sheet.at (10, fillSpot), clx::ui::col::darkHot));
    EXPECT_TRUE (near (sheet.at (11, fillSpot), over (juce::Colours::white.withAlpha (0.06f), clx::ui::col::dark)));
    // A disabled caption key stays dark when hovered.
    EXPECT_TRUE (near (sheet.at (20, fillSpot), clx::ui::col::dark));

    // The `next` chevron at key scale 0.82: its tip is inked, the space left of the tip is not.
    EXPECT_TRUE (isInk (sheet.at (3, { 6 + 14 + 3 * 0.82f, 4 + 13 })));
    // One unit left of the centre lies between the two arms, so a filled triangle would fail here.
    EXPECT_FALSE (isInk (sheet.at (3, { 6 + 14 - 1.0f, 4 + 13 })));
    // On the lit key the same chevron is dark ink on white.
    EXPECT_LT (sheet.at (12, { 6 + 14 + 3 * 0.82f, 4 + 13 }).getBrightness(), 0.3f);
}

TEST_P (Pictures, Icons)
{
    // Icons at scale 1 fill the first row and the same icons at scale 2 the second, so icon i is
    // also cell 9 + i. Each is centred in its cell at (20, 20).
    Sheet sheet (40, 40, 9, 2, scale());
    for (int i = 0; i <= 8; ++i)
    {
        sheet.draw (i, [&] (juce::Graphics& g) {
            clx::ui::drawIcon (g, static_cast<clx::ui::Icon> (i), { 20, 20 }, clx::ui::col::white, 1.0f);
        });
        sheet.draw (9 + i, [&] (juce::Graphics& g) {
            clx::ui::drawIcon (g, static_cast<clx::ui::Icon> (i), { 20, 20 }, clx::ui::col::white, 2.0f);
        });
    }
    sheet.save ("icons");

    // `next` at icon scale 2 runs (14, 8), (26, 20), (14, 32) around (20, 20).
    const int next2 = 9 + 3;
    // The middle of the upper arm; the next two points are just inside the tip and the middle of
    // the lower arm.
    EXPECT_TRUE (isInk (sheet.at (next2, { 20, 14 })));
    EXPECT_TRUE (isInk (sheet.at (next2, { 25.5f, 20 })));
    EXPECT_TRUE (isInk (sheet.at (next2, { 20, 26 })));
    // This point and the next lie in the open side of the chevron, between the arms.
    EXPECT_FALSE (isInk (sheet.at (next2, { 14.5f, 20 })));
    EXPECT_FALSE (isInk (sheet.at (next2, { 17, 20 })));
    // Its stroke is 3.6 wide: inked 1 off the line, clear 3.2 off it (a pixel's width of anti-aliasing).
    EXPECT_TRUE (isInk (sheet.at (next2, { 20 + 0.7071f, 14 - 0.7071f })));
    // The arm runs at 45 degrees, so 0.7071 in both x and y is one unit straight away from it.
    // Half the stroke is 1.8, which leaves 1.4 units of room at a distance of 3.2.
    EXPECT_FALSE (isInk (sheet.at (next2, { 20 + 3.2f * 0.7071f, 14 - 3.2f * 0.7071f })));

    // `help` at scale 1: a ring of diameter 15 with a "?" in it.
    const int help = 7;
    EXPECT_TRUE (isInk (sheet.at (help, { 20, 20 + 7.5f })));
    EXPECT_TRUE (isInk (sheet.at (help, { 20 - 7.5f, 20 })));
    // Still inside the ring but left of the "?", so a filled disc would fail; the next point lies
    // outside the ring.
    EXPECT_FALSE (isInk (sheet.at (help, { 20 - 5.5f, 20 })));
    EXPECT_FALSE (isInk (sheet.at (help, { 20 + 10, 20 })));
    // Counts samples half a unit apart, not pixels. At scale 1 one pixel can be hit by four
    // samples, so more than 5 needs at least two inked pixels.
    int questionInk = 0;
    for (float y = 16; y <= 24; y += 0.5f)
        for (float x = 18; x <= 22; x += 0.5f)
            questionInk += isInk (sheet.at (help, { x, y })) ? 1 : 0;
    EXPECT_GT (questionInk, 5);

    // `power`: the stem stands in the gap at the top, the ring closes at the bottom.
    const int power = 8;
    EXPECT_TRUE (isInk (sheet.at (power, { 20, 20 - 4 })));
    EXPECT_TRUE (isInk (sheet.at (power, { 20, 20 + 7 })));
    // Right of the stem and about 5.1 from the centre, so inside the ring and clear of both
    // strokes.
    EXPECT_FALSE (isInk (sheet.at (power, { 20 + 2.5f, 20 - 4.5f })));
}

TEST_P (Pictures, PresetWell)
{
    // One well serves all three cells: its name and factory flag are changed before each draw,
    // which paints at once.
    clx::ui::PresetWell well;
    well.setBounds (0, 0, 208, 26);
    Sheet sheet (220, 34, 1, 3, scale());
    const struct
    {
        const char* name;
        bool factory, hover;
    } cells[] = { { "CHEAP BULLHORN", true, false }, { "MY STADIUM CALL", false, false }, { "RIOT VAN", true, true } };
    for (int i = 0; i < 3; ++i)
    {
        well.presetName = cells[i].name;
        well.factory = cells[i].factory;
        sheet.draw (i, [&] (juce::Graphics& g) {
            g.setOrigin (6, 4);
            well.paintButton (g, cells[i].hover, false);
        });
    }
    sheet.save ("preset-well");

    // Near the top left corner, above the line of text, so only the fill is seen; hovering changes
    // it from the well colour to the dark one.
    EXPECT_TRUE (near (sheet.at (0, { 6 + 4, 4 + 2 }), clx::ui::col::well));
    EXPECT_TRUE (near (sheet.at (2, { 6 + 4, 4 + 2 }), clx::ui::col::dark));
    // Both counts walk along the single row at half height in half units. At scale 1 each pixel is
    // met twice, so more than 5 means at least three inked pixels.
    int nameInk = 0, tagInk = 0;
    for (float x = 6 + 10; x < 6 + 60; x += 0.5f)
        nameInk += isInk (sheet.at (0, { x, 4 + 13 })) ? 1 : 0;
    // The factory tag is accepted at a lower brightness than the name, 0.3 instead of the 0.5 of
    // isInk.
    for (float x = 6 + 160; x < 6 + 198; x += 0.5f)
        tagInk += sheet.at (0, { x, 4 + 13 }).getBrightness() > 0.3f ? 1 : 0;
    EXPECT_GT (nameInk, 5);
    EXPECT_GT (tagInk, 3);
    // Right of the tag's range nothing bright may follow.
    EXPECT_FALSE (isInk (sheet.at (0, { 6 + 200, 4 + 13 })));
}

TEST_P (Pictures, Meters)
{
    Sheet sheet (112, 56, 3, 1, scale());
    std::vector<std::unique_ptr<clx::ui::DotMeter>> meters;
    for (int i = 0; i < 3; ++i)
    {
        meters.push_back (std::make_unique<clx::ui::DotMeter> (i == 2 ? "OUT" : "IN"));
        // Only the size matters for the picture: paint works in the meter's own coordinates, so
        // the position does not shift it in its cell.
        meters.back()->setBounds (16 + 116 * i, 544, 112, 56);
    }
    // Cell 0 stays silent, cell 1 has half level left and full level right, and cell 2 falls back
    // from full level.
    meters[0]->push (0.0f, 0.0f, 2);
    meters[1]->push (0.5f, 1.0f, 2);
    meters[2]->push (1.0f, 1.0f, 2);
    for (int k = 0; k < 10; ++k)
        meters[2]->push (0.0f, 0.0f, 2);
    for (int i = 0; i < 3; ++i)
        sheet.draw (i, [&] (juce::Graphics& g) { meters[static_cast<size_t> (i)]->paint (g); });
    sheet.save ("meters");

    // Known only after the meter has painted, since it takes the scale from the Graphics it is
    // given. Its base image is then 112 pixels wide at scale 1 and 224 at scale 2.
    EXPECT_EQ (meters[0]->builtScale, scale());
    EXPECT_EQ (meters[0]->baseImage.getWidth(), juce::roundToInt (112 * scale()));

    // The centre of dot j: the dots are 5 apart from x 14, so dot 0 is at 16.5 and dot 15 at 91.5.
    // The left channel is the upper row.
    const auto dot = [] (int j, bool right) { return juce::Point<float> (14 + 5 * (j + 0.5f), right ? 32.0f : 24.0f); };
    // The dot colours are blended over the black of the meter, as that is what lies below them,
    // not the backdrop.
    const auto unlit = over (clx::ui::col::track, clx::ui::col::black);
    const auto lit = over (clx::ui::col::white, clx::ui::col::black);
    for (int j : { 0, 7, 15 })
    {
        EXPECT_TRUE (near (sheet.at (0, dot (j, false)), unlit, 10)) << describe (sheet.at (0, dot (j, false)));
        EXPECT_TRUE (near (sheet.at (0, dot (j, true)), unlit, 10));
        EXPECT_TRUE (near (sheet.at (1, dot (j, true)), lit, 20));
    }
    // Half scale lights 14 dots on the left.
    EXPECT_TRUE (near (sheet.at (1, dot (13, false)), lit, 20));
    // Dot 14 is the fifteenth, the first to stay dark. By the steps used further down a bar of 0.5
    // would light only 8 dots, so the level is not taken straight as the bar.
    EXPECT_TRUE (near (sheet.at (1, dot (14, false)), unlit, 10)) << describe (sheet.at (1, dot (14, false)));
    // Between the dots the meter is black.
    EXPECT_TRUE (near (sheet.at (1, { 14 + 5 * 3.0f, 24 }), clx::ui::col::black, 12));
    // Ten silent pushes after full scale: bar 1 - 0.6 lights 6 dots (13/32 <= 0.4 < 15/32? no: 0.4 >= 11/32).
    EXPECT_EQ (clx::ui::DotMeter::litDots (meters[2]->barL), 6);
    // Six lit dots are numbers 0 to 5. Dot 6 would need 13/32, about 0.406, just above the bar's
    // 0.4.
    EXPECT_TRUE (near (sheet.at (2, dot (5, false)), lit, 20));
    EXPECT_TRUE (near (sheet.at (2, dot (6, false)), unlit, 10));

    // The caption and the readout are drawn in the meter's middle column.
    int captionInk = 0, readoutInk = 0;
    // Row 10 crosses the caption and row 46 the readout, which may be dimmer. Cell 0 is the silent
    // meter, so the readout has to show without a signal too.
    for (float x = 40; x < 68; x += 0.5f)
    {
        captionInk += isInk (sheet.at (0, { x, 10 })) ? 1 : 0;
        readoutInk += sheet.at (0, { x, 46 }).getBrightness() > 0.3f ? 1 : 0;
    }
    EXPECT_GT (captionInk, 3);
    EXPECT_GT (readoutInk, 3);
}

TEST_P (Pictures, PowerKey)
{
    clx::ui::PowerKey key;
    // The cells have exactly the key's size and there is no margin, so the points below are in the
    // key's own coordinates.
    key.setBounds (840, 544, 110, 56);
    Sheet sheet (110, 56, 3, 1, scale());
    const struct
    {
        bool engaged, hover;
    } cells[] = { { true, false }, { false, false }, { false, true } };
    for (int i = 0; i < 3; ++i)
    {
        key.engaged = cells[i].engaged;
        sheet.draw (i, [&] (juce::Graphics& g) { key.paintButton (g, cells[i].hover, false); });
    }
    sheet.save ("power-key");

    // About 10.8 units from (84, 28), the middle of the power icon, and so outside its ring: only
    // the disc's fill is seen.
    const juce::Point<float> disc { 84 + 9, 28 + 6 };
    EXPECT_TRUE (near (sheet.at (0, disc), juce::Colours::white));
    EXPECT_TRUE (near (sheet.at (1, disc), clx::ui::col::pillOff));
    EXPECT_TRUE (near (sheet.at (2, disc), clx::ui::col::darkHot.brighter (0.2f)));
    // On the icon's stem, 4 units above its middle: dark on the white disc when engaged, bright
    // when not.
    const juce::Point<float> stem { 84, 28 - 4 };
    EXPECT_LT (sheet.at (0, stem).getBrightness(), 0.5f);
    EXPECT_TRUE (isInk (sheet.at (1, stem)));
    // The caption ends at x 58.
    int captionInk = 0;
    // Stops where the caption ends; the check at x 60 then makes sure that it does not run on
    // towards the disc.
    for (float x = 10; x < 58; x += 0.5f)
        captionInk += isInk (sheet.at (0, { x, 28 })) ? 1 : 0;
    EXPECT_GT (captionInk, 5);
    EXPECT_FALSE (isInk (sheet.at (0, { 60, 28 })));
}

// One cell of the knob sheet. Without `explicitState` the knob paints itself and works out its own
// state; with it, `state` is handed to paintWithState.
struct KnobCell
{
    const char* name;
    double value;
    dialcraft::State state; // used when `explicitState`
    bool explicitState, disabled, bipolar;
};

// The order fixes both the cell numbers below and the places on the 5 x 2 sheet, so a new row
// needs the constants, the loop and the sheet changed too. The pressed state also sets the flag
// that hover sets.
const KnobCell kKnobCells[] = {
    { "value 0", 0.0, {}, false, false, false },
    { "value 0.5", 0.5, {}, false, false, false },
    { "value 1", 1.0, {}, false, false, false },
    { "hover", 0.7, { true, false, false, false }, true, false, false },
    { "pressed", 0.7, { true, true, false, false }, true, false, false },
    { "disabled", 0.7, {}, false, true, false },
    { "focused", 0.7, { false, false, false, true }, true, false, false },
    { "bipolar 0.25", 0.25, {}, false, false, true },
    { "bipolar 0.5", 0.5, {}, false, false, true },
    { "bipolar 0.75", 0.75, {}, false, false, true },
};
// Indices into the table above. The hover and bipolar 0.75 cells have none, as they are drawn for
// the picture but not checked.
constexpr int kValue0 = 0, kValueHalf = 1, kValue1 = 2, kPressed = 4, kDisabled = 5, kFocused = 6, kBipolarQuarter = 7,
              kBipolarHalf = 8;

// `file` goes into both the picture's name and the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct KnobClass
{
    const char* file;
    dialcraft::KnobSize size;
    float diameter;
    const char* title;
};

// GoogleTest finds this by the type's namespace and prints the name in place of the raw bytes.
void PrintTo (const KnobClass& k, std::ostream* os)
{
    *os << k.file;
}

class KnobPictures : public GuiTest, public ::testing::WithParamInterface<std::tuple<KnobClass, float>>
{
protected:
    // Paints as the knob's own paint does, with an interaction state that a test cannot produce by mouse.
    static void paintWithState (juce::Graphics& g, clx::ui::KitKnob& knob, const dialcraft::State& s)
    {
        // The body comes first and the texts go over it, both with the same state `s`. The texts
        // are copied, so that filling in the value leaves the knob's own unchanged.
        knob.painter.draw (g, knob.centre, knob.diameter, static_cast<float> (knob.valueToProportionOfLength (knob.getValue())), s);
        auto texts = knob.texts;
        texts.value = knob.valueText (knob.getValue());
        for (const auto& item : dialcraft::knobLayout (clx::ui::kitFonts(), knob.painter.finish,
                                                       std::get<0> (GetParam()).size, knob.centre, knob.diameter, texts,
                                                       s, knob.painter.accent, knob.painter.insideInk())
                                    .items)
            item.draw (g);
    }
};

TEST_P (KnobPictures, EveryStateAndValue)
{
    const auto [kind, scale] = GetParam();
    // The point (200, 200) is arbitrary: it drops out when the position of the bounds is taken
    // off, leaving the centre in the knob's own coordinates.
    const auto bounds = dialcraft::Knob::boundsFor (kind.size, { 200, 200 }, kind.diameter);
    const auto centre = juce::Point<float> (200, 200) - bounds.getPosition().toFloat();
    // The radii the checks measure at, so finish, diameter and size have to match those of the
    // painted knobs.
    const auto geometry = dialcraft::KnobGeometry::make (dialcraft::Finish::pearl, kind.diameter, kind.size);

    // Each cell is as large as the knob's bounds, so a point in the knob is the same point in its
    // cell.
    Sheet sheet (bounds.getWidth(), bounds.getHeight(), 5, 2, scale);
    for (int i = 0; i < 10; ++i)
    {
        const auto& cell = kKnobCells[i];
        clx::ui::KitKnob knob (kind.title, kind.size);
        // The range comes before the value, since a JUCE slider limits its value to its range.
        knob.setRange (0.0, 1.0);
        knob.setValue (cell.value);
        knob.setBounds (bounds);
        knob.diameter = kind.diameter;
        knob.centre = centre;
        knob.painter.bipolar = cell.bipolar;
        knob.setEnabled (! cell.disabled);
        // A bipolar 0.25 reads (0.25 - 0.5) * 24, "-6.0 dB"; a plain 0.7 reads "70 %".
        knob.valueText = [bipolar = cell.bipolar] (double v) {
            return bipolar ? juce::String ((v - 0.5) * 24.0, 1) + " dB" : juce::String (juce::roundToInt (v * 100)) + " %";
        };
        // The foot knob is left without a sub line and end labels.
        if (kind.size != dialcraft::KnobSize::foot)
        {
            knob.texts.sub = "400 HZ - 3.2 KHZ";
            knob.texts.minLabel = "lo";
            knob.texts.maxLabel = "hi";
        }
        sheet.draw (i, [&] (juce::Graphics& g) {
            if (cell.explicitState)
                paintWithState (g, knob, cell.state);
            else
                knob.paint (g);
        });
    }
    sheet.save (juce::String ("knob-") + kind.file);

    // Angles run clockwise from 12 o'clock: the sweep starts at 225 degrees, lower left, and
    // covers 270. Proportion 0.5 gives 225 + 135 = 360, straight up.
    const float start = 1.25f * juce::MathConstants<float>::pi;
    const float span = 1.5f * juce::MathConstants<float>::pi;
    // The minus before the cosine is there because y grows downwards. Proportion 0 lies at lower
    // left and 1 at lower right.
    const auto onRing = [&] (float proportion, float radius) {
        const float a = start + proportion * span;
        return centre + juce::Point<float> (radius * std::sin (a), -radius * std::cos (a));
    };
    const float r = geometry.ringRadius;

    // Arc pixels at the value angle, and none where the value has not reached.
    EXPECT_FALSE (isAccent (sheet.at (kValue0, onRing (0.01f, r)))) << describe (sheet.at (kValue0, onRing (0.01f, r)));
    EXPECT_FALSE (isAccent (sheet.at (kValue0, onRing (0.5f, r))));
    EXPECT_TRUE (isAccent (sheet.at (kValueHalf, onRing (0.25f, r)))) << describe (sheet.at (kValueHalf, onRing (0.25f, r)));
    // Just short of the arc's end at 0.5, where anti-aliasing and the end of the stroke would blur
    // the answer.
    EXPECT_TRUE (isAccent (sheet.at (kValueHalf, onRing (0.48f, r))));
    EXPECT_FALSE (isAccent (sheet.at (kValueHalf, onRing (0.75f, r))));
    EXPECT_TRUE (isAccent (sheet.at (kValue1, onRing (0.02f, r))));
    EXPECT_TRUE (isAccent (sheet.at (kValue1, onRing (0.98f, r))));
    EXPECT_TRUE (isAccent (sheet.at (kPressed, onRing (0.5f, r))));

    // A bipolar knob grows from 12 o'clock: nothing at the middle, the quarter value runs up to the top.
    for (const float p : { 0.1f, 0.3f, 0.45f, 0.55f, 0.7f, 0.9f })
        EXPECT_FALSE (isAccent (sheet.at (kBipolarHalf, onRing (p, r)))) << p;
    // The value 0.25 fills the ring from 0.25 to 0.5, so 0.35 and 0.47 are lit while 0.12 and 0.6
    // on either side are not.
    EXPECT_TRUE (isAccent (sheet.at (kBipolarQuarter, onRing (0.35f, r))));
    EXPECT_TRUE (isAccent (sheet.at (kBipolarQuarter, onRing (0.47f, r))));
    EXPECT_FALSE (isAccent (sheet.at (kBipolarQuarter, onRing (0.12f, r))));
    EXPECT_FALSE (isAccent (sheet.at (kBipolarQuarter, onRing (0.6f, r))));

    // Disabled: the arc is drawn in the dim ink, never in the accent.
    const auto dimArc = sheet.at (kDisabled, onRing (0.35f, r));
    // The disabled knob holds 0.7, so 0.35 is well within its arc and not on the bare track.
    EXPECT_FALSE (isAccent (dimArc));
    EXPECT_TRUE (near (dimArc, juce::Colour (0xff6c6e76u), 24)) << describe (dimArc);

    // The pointer of the middle value points straight up in its dark ink.
    const float pointerMid = 0.5f * (geometry.pointerInner + geometry.pointerOuter) * geometry.capRadius;
    EXPECT_LT (sheet.at (kValueHalf, onRing (0.5f, pointerMid)).getBrightness(), 0.5f);
    EXPECT_LT (sheet.at (kBipolarHalf, onRing (0.5f, pointerMid)).getBrightness(), 0.5f);

    // The cap is pearl white; the focus ring sits outside the track, here in the sweep's gap near the bottom
    // (the foot knob's bounds cut its ring off at the very top and bottom).
    EXPECT_GT (sheet.at (kValue0, centre + juce::Point<float> (-0.3f * geometry.capRadius, -0.3f * geometry.capRadius))
                   .getBrightness(),
               0.85f);
    // 2.5 units beyond the outer edge of the track, whose width is centred on the ring radius.
    const float focusRadius = r + geometry.ringWidth / 2.0f + 2.5f;
    // Measured from 6 o'clock, unlike onRing. The sweep leaves 45 degrees free on each side of the
    // bottom, so no value arc reaches 35.
    const float gap = juce::degreesToRadians (35.0f);
    const auto ringSpot = centre + juce::Point<float> (focusRadius * std::sin (gap), focusRadius * std::cos (gap));
    // The focus ring is searched for in the pixels around the spot; the same search on a knob
    // without focus must find nothing.
    EXPECT_TRUE (sheet.anyAround (kFocused, ringSpot, isAccent));
    EXPECT_FALSE (sheet.anyAround (kValueHalf, ringSpot, isAccent));
}

// The names are rounded, "x1" and "x2". A scale of 1.5 would also become "x2", and GoogleTest
// refuses two equal names.
INSTANTIATE_TEST_SUITE_P (Scales, Pictures, ::testing::Values (1.0f, 2.0f),
                          [] (const auto& info) { return "x" + std::to_string (juce::roundToInt (info.param)); });

// Every knob class at both scales, six tests with names such as "large_x2".
INSTANTIATE_TEST_SUITE_P (
    Knobs, KnobPictures,
    ::testing::Combine (::testing::Values (KnobClass { "large", dialcraft::KnobSize::large, 160, "Horn" },
                                           KnobClass { "medium", dialcraft::KnobSize::medium, 72, "Drive" },
                                           KnobClass { "foot", dialcraft::KnobSize::foot, 24, "Mix" }),
                        ::testing::Values (1.0f, 2.0f)),
    [] (const auto& info) {
        return std::string (std::get<0> (info.param).file) + "_x" + std::to_string (juce::roundToInt (std::get<1> (info.param)));
    });
} // namespace
