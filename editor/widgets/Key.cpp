/*
 * Paints a rounded key holding an icon or a caption, and reports the text it shows through
 * collectText(). The public constructors each fix one of the two modes by way of the private one.
 * Fill and ink look at the on flag first and at the enabled state after it.
 */
#include "editor/widgets/Key.h"

#include "editor/TextLayout.h"
#include "editor/Theme.h"

#include <utility>

namespace clx::ui
{
namespace
{
constexpr float kIconScale = 0.82f;

juce::Font captionFont() { return font (10.0f, true, 0.4f); }
} // namespace

Key::Key (Icon iconToShow) : Key (iconToShow, {}, true) {}

// Icon::menu is just a filler here: with showsIcon false it is not drawn.
Key::Key (juce::String captionToShow) : Key (Icon::menu, std::move (captionToShow), false) {}

Key::Key (Icon iconToShow, juce::String captionToShow, bool iconMode)
    : juce::Button ({}), icon (iconToShow), caption (std::move (captionToShow)), showsIcon (iconMode)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
}

void Key::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto r = getLocalBounds().toFloat();

    g.setColour (on ? col::white : (highlighted && isEnabled() ? col::darkHot : col::dark));
    g.fillRoundedRectangle (r, 5.0f);

    if (down && ! on)
    {
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRoundedRectangle (r, 5.0f);
    }

    const auto ink = on ? col::inkOn : (isEnabled() ? col::white : col::white.withAlpha (0.3f));
    if (showsIcon)
        drawIcon (g, icon, r.getCentre(), ink, kIconScale);
    else
        drawLine (g, caption, captionFont(), r.getCentreX(), r.getCentreY(), juce::Justification::centred, ink);
}

void Key::collectText (std::vector<TextItem>& items) const
{
    // Help is the one icon reported as text, as a question mark; the others add no item.
    if (showsIcon && icon != Icon::help)
        return;

    // Parent coordinates, unlike the local ones in paintButton().
    const auto bounds = getBounds().toFloat();
    const auto p = bounds.getCentre();

    TextItem item;
    item.role = "key";
    item.centreX = p.x;
    if (showsIcon)
    {
        item.text = "?";
        item.ink = measureLine (item.text, font (8.2f, true, 0.0f), p.x, p.y, juce::Justification::centred);
        // Gives a 12.3-unit square around the centre, flagged as round below.
        const float side = 15.0f * kIconScale;
        item.allowed = juce::Rectangle<float> (side, side).withCentre (p);
        item.round = true;
    }
    else
    {
        item.text = caption;
        item.ink = measureLine (item.text, captionFont(), p.x, p.y, juce::Justification::centred);
        item.allowed = bounds;
    }
    items.push_back (item);
}
} // namespace clx::ui
