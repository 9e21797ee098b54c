/*
 * Turns a knob's texts, state and size into a list of placed text items that can be drawn or
 * measured later. knobLayout chooses colours and boxes and hands each text to Builder, which drops
 * empty ones, upper-cases the rest and sets their halo. A foot knob is finished early, with its
 * title and value beside the disc. The other sizes put number and unit on the cap, and the title,
 * sub-text and end labels around it.
 */
#include "editor/dialcraft/KnobLayout.h"

#include "editor/dialcraft/Inks.h"
#include "editor/dialcraft/KnobGeometry.h"

#include <algorithm>
#include <utility>

namespace dialcraft
{
namespace
{
const juce::Justification kCentredLeft { juce::Justification::centredLeft };
const juce::Justification kCentredRight { juce::Justification::centredRight };
const juce::Justification kCentred { juce::Justification::centred };

struct SizeValues
{
    // numberFactor and fitFactor multiply the cap radius; the other fields are lengths in pixels.
    float titleSize, titleLift, numberFactor, fitFactor, unitSize, subSize, subGap, subHeight, labelSize;
};

SizeValues valuesFor (KnobSize size)
{
    if (size == KnobSize::large)
        return { 12.5f, 26.0f, 0.40f, 1.3f, 10.0f, 10.5f, 6.0f, 14.0f, 9.5f };
    // Foot knobs return before this is asked for, so this row serves the medium size.
    return { 11.0f, 21.0f, 0.56f, 1.4f, 8.0f, 9.5f, 3.0f, 12.0f, 8.5f };
}

// A fully transparent ink counts as light, whatever its colour channels say.
bool isDarkInk (juce::Colour ink)
{
    return ! ink.isTransparent() && ink.getPerceivedBrightness() < 0.5f;
}

struct Builder
{
    Layout layout;
    bool darkInside;

    void add (const juce::String& text, const juce::Font& font, juce::Rectangle<float> box, juce::Colour colour,
              juce::Justification justification, bool halo)
    {
        if (text.isEmpty())
            return;
        layout.items.push_back ({ text.toUpperCase(), font, box, justification, colour, halo,
                                  juce::Colours::black.withAlpha (0.42f) });
    }

    void addOnCap (const juce::String& text, const juce::Font& font, juce::Rectangle<float> box, juce::Colour colour)
    {
        if (text.isEmpty())
            return;
        // The halo contrasts with the ink: white behind dark ink, black behind light.
        const auto halo = darkInside ? juce::Colours::white.withAlpha (0.35f) : juce::Colours::black.withAlpha (0.42f);
        layout.items.push_back ({ text.toUpperCase(), font, box, kCentred, colour, true, halo });
    }
};
} // namespace

void TextItem::draw (juce::Graphics& g) const
{
    g.setFont (font);
    if (halo)
    {
        // The halo is the same text drawn five times, slightly shifted, and must come before the
        // real text to lie under it. Two of the shifts go down, which makes it heavier below.
        g.setColour (haloColour);
        for (const auto offset : { juce::Point<float> { 0.0f, 1.0f }, juce::Point<float> { 1.0f, 0.0f },
                                   juce::Point<float> { -1.0f, 0.0f }, juce::Point<float> { 0.0f, -1.0f },
                                   juce::Point<float> { 0.0f, 1.6f } })
            g.drawText (text, box + offset, justification, false);
    }
    g.setColour (colour);
    g.drawText (text, box, justification, false);
}

// Repeats the placement draw uses, without an ellipsis, to get the bounds of the letters
// themselves; the halo is not counted.
juce::Rectangle<float> TextItem::inkBounds() const
{
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, box.getWidth(), false);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                          justification);
    juce::Path path;
    glyphs.createPath (path);
    return path.getBounds();
}

Layout knobLayout (const KitFonts& fonts, Finish finish, KnobSize size, juce::Point<float> centre, float diameter,
                   const KnobTexts& texts, const State& state, juce::Colour accent, juce::Colour insideInk)
{
    const auto& ink = inks();
    const auto muted = ink.muted();
    const auto titleColour = state.disabled ? ink.dim() : ink.bright();
    // Disabled is tested before pressed, so a disabled knob stays dim even while held.
    const auto valueColour = state.disabled ? ink.dim()
                             : state.pressed ? accent.interpolatedWith (juce::Colours::white, 0.35f)
                                             : ink.bright();

    const float h = diameter / 2.0f;
    const float cx = centre.x;
    const float cy = centre.y;
    Builder b { {}, isDarkInk (insideInk) };

    if (size == KnobSize::foot)
    {
        // The title box ends 6 px left of the disc and the value box starts 6 px right of it, both
        // centred on cy.
        b.add (texts.title, fonts.get (true, 10.5f, 0.16f), { cx - h - 52.0f, cy - 7.0f, 46.0f, 14.0f }, muted,
               kCentredRight, false);
        b.add (texts.value, fonts.get (false, 10.5f, 0.06f), { cx + h + 6.0f, cy - 7.0f, 52.0f, 14.0f }, valueColour,
               kCentredLeft, false);
        // A member of a local object is not moved by a plain return, so the move avoids copying
        // the items.
        return std::move (b.layout);
    }

    const auto v = valuesFor (size);
    b.add (texts.title, fonts.get (true, v.titleSize, 0.18f),
           { cx - h - 40.0f, cy - h - v.titleLift, diameter + 80.0f, v.titleSize + 4.0f }, titleColour, kCentred, true);

    // Splits at the first space: "-6.0 dB" gives "-6.0" and "dB". A value without a space is all
    // number and has no unit.
    const int space = texts.value.indexOfChar (' ');
    const auto number = space < 0 ? texts.value : texts.value.substring (0, space);
    const auto unit = space < 0 ? juce::String() : texts.value.substring (space + 1);

    const float capR = KnobGeometry::make (finish, diameter, size).capRadius;
    float n = v.numberFactor * capR;
    const float fit = v.fitFactor * capR;
    // Measured in upper case because that is how it is drawn. With a cap radius of 65 on a large
    // knob, n is 26 and fit 84.5: a width of 100 shrinks n to about 22, while 200 stops at the
    // 0.55 floor, 14.3, and may stay wider than fit.
    const float width = fonts.get (true, n, 0.0f).getStringWidthFloat (number.toUpperCase());
    if (width > fit && width > 0.0f)
        n = n * std::max (fit / width, 0.55f);

    // A pressed knob shifts the accent away from the cap's tone: darker where the ink is dark,
    // lighter where it is light.
    const auto capColour = state.disabled ? ink.dim()
                           : state.pressed ? (b.darkInside ? accent.darker (0.45f)
                                                           : accent.interpolatedWith (juce::Colours::white, 0.35f))
                                           : insideInk;
    // The box is 1.2 n high, so 0.6 centres it on cy. With a unit it rises to end at cy + 0.45 n,
    // exactly where the unit's box starts.
    const float lift = unit.isNotEmpty() ? 0.75f : 0.6f;
    b.addOnCap (number, fonts.get (true, n, 0.0f), { cx - 0.9f * capR, cy - lift * n, 1.8f * capR, 1.2f * n },
                capColour);
    b.addOnCap (unit, fonts.get (true, v.unitSize, 0.16f), { cx - 0.8f * capR, cy + 0.45f * n, 1.6f * capR, 12.0f },
                capColour.withAlpha (b.darkInside ? 0.75f : 0.7f));

    b.add (texts.sub, fonts.get (false, v.subSize, 0.14f),
           { cx - h - 40.0f, cy + h + v.subGap, diameter + 80.0f, v.subHeight }, muted, kCentred, true);

    const auto labelFont = fonts.get (false, v.labelSize, 0.1f);
    // The end labels sit at the lower left and right. For a radius of 80, d is 62, so the left box
    // ends 62 px before the centre, the right one starts 62 px after it, and both are centred 68.8
    // px below it.
    const float d = 0.7f * h + 6.0f;
    const float y = cy + 0.86f * h - 6.0f;
    b.add (texts.minLabel, labelFont, { cx - d - 56.0f, y, 56.0f, 12.0f }, muted, kCentredRight, true);
    b.add (texts.maxLabel, labelFont, { cx + d, y, 56.0f, 12.0f }, muted, kCentredLeft, true);
    return std::move (b.layout);
}
} // namespace dialcraft
