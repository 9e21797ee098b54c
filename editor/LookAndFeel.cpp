/*
 * Measures and draws popup menus, tooltips and the corner resizer in the theme's colours and
 * fonts. JUCE asks for sizes first and draws later, so the two sides have to agree: the room
 * measured around a text must cover the margins that its drawing takes off. Menu sizes and fonts
 * are multiplied by scale at the time of the call, while tooltips ignore it. The colours set in
 * the constructor serve JUCE's own widget drawing; the draw methods here take theirs straight from
 * the theme.
 */
#include "editor/LookAndFeel.h"

#include "editor/Theme.h"

namespace clx::ui
{
namespace
{
juce::Font sectionHeaderFont (float s) { return font (10.0f * s, true, 1.4f * s); }

// Tooltips keep one size whatever the window scale.
juce::TextLayout tooltipLayout (const juce::String& text)
{
    // Laid out once for the bounds and again for the drawing, with the same font and 320 pixel
    // limit, so the lines break alike both times.
    juce::AttributedString s;
    s.append (text, font (13.0f, false, 0.0f), col::white);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 320.0f);
    return layout;
}
} // namespace

LookAndFeel::LookAndFeel()
{
    scale = 1.0f;

    // A popup or tooltip colour changed here must change in the draw methods too, as they do not
    // look these ids up.
    setColour (juce::PopupMenu::backgroundColourId, col::black);
    setColour (juce::PopupMenu::textColourId, col::white);
    setColour (juce::PopupMenu::headerTextColourId, col::soft);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, col::darkHot);
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour (juce::TooltipWindow::backgroundColourId, col::black);
    setColour (juce::TooltipWindow::textColourId, col::white);
    setColour (juce::TooltipWindow::outlineColourId, col::darkHot);
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff0d0e10));
    setColour (juce::Label::textColourId, col::white);
    setColour (juce::TextButton::buttonColourId, col::dark);
    setColour (juce::TextButton::buttonOnColourId, col::accent);
    setColour (juce::TextButton::textColourOffId, col::white);
    setColour (juce::TextButton::textColourOnId, col::inkOn);
    setColour (juce::TextEditor::backgroundColourId, col::well);
    setColour (juce::TextEditor::outlineColourId, col::darkHot);
    setColour (juce::TextEditor::textColourId, col::white);
    setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff0d0e10));
    setColour (juce::AlertWindow::textColourId, col::white);
    setColour (juce::AlertWindow::outlineColourId, col::darkHot);
}

juce::Typeface::Ptr LookAndFeel::getTypefaceForFont (const juce::Font& f)
{
    // Only JUCE's default sans-serif name is mapped to the theme's typeface, by weight. Other
    // names, and a typeface that comes back null, fall through to JUCE's own lookup.
    if (f.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        if (auto face = typeface (f.isBold()))
            return face;

    return juce::LookAndFeel::getTypefaceForFont (f);
}

void LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (col::black);
    g.setColour (col::darkHot);
    g.drawRect (0, 0, width, height, 1);
}

void LookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                             int& idealWidth, int& idealHeight)
{
    const float s = scale;

    // A standard height of -1 is how JUCE asks for a section header. It adds half again to the
    // height it gets, so 24 / 1.5 = 16 at scale 1 ends as 24. The 48 is the 24 that
    // drawPopupMenuSectionHeader trims from each side.
    if (standardMenuItemHeight == -1)
    {
        idealWidth = juce::roundToInt (sectionHeaderFont (s).getStringWidthFloat (text) + 48.0f * s);
        idealHeight = juce::roundToInt (24.0f * s / 1.5f);
    }
    else if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = juce::roundToInt (9.0f * s);
    }
    else
    {
        // Twice the height is 56 at scale 1, which covers the 24 that drawPopupMenuItem trims on
        // each side for the tick and the submenu arrow.
        idealHeight = juce::roundToInt (28.0f * s);
        idealWidth = juce::roundToInt (getPopupMenuFont().getStringWidthFloat (text) + 2.0f * (float) idealHeight);
    }
}

void LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String& shortcutKeyText,
                                     const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (col::faint);
        g.fillRect (area.getX() + 10, area.getY() + (area.getHeight() - 1) / 2, area.getWidth() - 20, 1);
        return;
    }

    const float s = scale;
    const auto r = area.toFloat();
    const float p = 12.0f * s;

    if (isHighlighted && isActive)
    {
        g.setColour (col::darkHot);
        g.fillRoundedRectangle (r.reduced (2.0f * s, 1.0f), 4.0f * s);
    }

    if (isTicked)
    {
        // The dot's centre lies 14 pixels in at scale 1, inside the 24 pixel margin left of the
        // text.
        const float d = 6.0f * s;
        g.setColour (col::accent);
        g.fillEllipse (r.getX() + p + 2.0f - d / 2.0f, r.getCentreY() - d / 2.0f, d, d);
    }

    const auto box = r.withTrimmedLeft (2.0f * p).withTrimmedRight (2.0f * p).toNearestInt();
    g.setColour (isActive ? col::white : col::soft.withAlpha (0.45f));
    g.setFont (getPopupMenuFont());
    g.drawFittedText (text, box, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setColour (col::soft);
        g.drawText (shortcutKeyText, box, juce::Justification::centredRight, true);
    }

    if (hasSubMenu)
    {
        const float x1 = r.getRight() - p, cy = r.getCentreY(), a = 3.5f * s;
        juce::Path arrow;
        arrow.startNewSubPath (x1 - a, cy - 1.6f * a);
        arrow.lineTo (x1, cy);
        arrow.lineTo (x1 - a, cy + 1.6f * a);
        g.setColour (col::soft);
        g.strokePath (arrow, juce::PathStrokeType (1.4f * s));
    }
}

void LookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              const juce::String& sectionName)
{
    g.setColour (col::soft);
    g.setFont (sectionHeaderFont (scale));
    g.drawText (sectionName.toUpperCase(), area.reduced (juce::roundToInt (24.0f * scale), 0),
                juce::Justification::centredLeft, true);
}

juce::Font LookAndFeel::getPopupMenuFont() { return font (14.0f * scale, false, 0.0f); }

// The menu metrics already grow with the window scale; JUCE scaling the menu by its key's transform
// in the scaled canvas as well would grow it twice.
bool LookAndFeel::shouldPopupMenuScaleWithTargetComponent (const juce::PopupMenu::Options&) { return false; }

int LookAndFeel::getPopupMenuBorderSize() { return juce::roundToInt (6.0f * scale); }

juce::Rectangle<int> LookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                    juce::Rectangle<int> parentArea)
{
    const auto layout = tooltipLayout (tipText);
    // The added 24 and 16 are the padding of 12 and 8 on each side that drawTooltip leaves around
    // the text.
    const int w = (int) layout.getWidth() + 24, h = (int) layout.getHeight() + 16;
    const int cx = parentArea.getX() + parentArea.getWidth() / 2;
    const int cy = parentArea.getY() + parentArea.getHeight() / 2;

    // The tip opens towards the middle of the parent area. With a parent from 0 to 960, the
    // pointer at x = 700 and a width of 200, it starts at 700 - 212 = 488 and ends 12 pixels left
    // of the pointer.
    int x = screenPos.x <= cx ? screenPos.x + 12 : screenPos.x - (w + 12);
    int y = screenPos.y <= cy ? screenPos.y + 18 : screenPos.y - (h + 8);
    // jmax keeps the upper limit from falling below the lower one when the tip is larger than the
    // parent; the returned size is then cut to the parent's.
    x = juce::jlimit (parentArea.getX(), parentArea.getX() + juce::jmax (0, parentArea.getWidth() - w), x);
    y = juce::jlimit (parentArea.getY(), parentArea.getY() + juce::jmax (0, parentArea.getHeight() - h), y);

    return { x, y, juce::jmin (w, parentArea.getWidth()), juce::jmin (h, parentArea.getHeight()) };
}

void LookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (col::black);
    g.setColour (col::darkHot);
    g.drawRect (0, 0, width, height, 1);
    tooltipLayout (text).draw (g, { 12.0f, 8.0f, (float) width - 24.0f, (float) height - 16.0f });
}

void LookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    g.setColour (isMouseOver || isMouseDragging ? col::white : col::faint);
    // Sizes follow the shorter side: at 20 pixels the dots are 2.4 wide. The five centres form an
    // L along the bottom and right edges, with its corner at (17, 17).
    const float s = (float) juce::jmin (w, h), d = 0.12f * s;
    const juce::Point<float> centres[] = { { 0.85f * s, 0.85f * s }, { 0.6f * s, 0.85f * s }, { 0.35f * s, 0.85f * s },
                                           { 0.85f * s, 0.6f * s }, { 0.85f * s, 0.35f * s } };

    for (auto c : centres)
        g.fillEllipse (c.x - d / 2.0f, c.y - d / 2.0f, d, d);
}
} // namespace clx::ui
