/*
 * Supplies the shared knob with the editor's fonts, finish and accent, and reports each text of
 * its layout in the parent's coordinates.
 */
#include "editor/widgets/KitKnob.h"

#include "editor/ShutdownHeld.h"
#include "editor/Theme.h"

namespace clx::ui
{
const dialcraft::KitFonts& kitFonts()
{
    return heldUntilShutdown ([] { return dialcraft::KitFonts { typeface (false), typeface (true) }; });
}

KitKnob::KitKnob (const juce::String& name, dialcraft::KnobSize sizeClass)
    : dialcraft::Knob (kitFonts(), dialcraft::Finish::pearl, sizeClass, name, col::accent)
{
}

void KitKnob::collectText (std::vector<TextItem>& items) const
{
    const auto o = getPosition().toFloat();
    const auto c = centre + o;
    const float capR = dialcraft::KnobGeometry::make (painter.finish, diameter, size).capRadius;
    const juce::Rectangle<float> capSquare { c.x - capR, c.y - capR, 2.0f * capR, 2.0f * capR };

    for (const auto& drawn : layout().items)
    {
        TextItem item;
        item.text = drawn.text;
        item.ink = drawn.inkBounds() + o;
        // The position of the ink decides the role: text centred within the cap counts as the
        // value and gets the cap's square, flagged round, as its allowed area; anything else is a
        // label. A centre exactly on the cap's edge makes a label.
        if (c.getDistanceFrom (item.ink.getCentre()) < capR)
        {
            item.role = "value";
            item.allowed = capSquare;
            item.round = true;
            item.centreX = c.x;
        }
        else
        {
            item.role = "label";
        }
        items.push_back (item);
    }
}
} // namespace clx::ui
