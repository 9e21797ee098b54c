/*
 * Draws the preset name at the left and the tag FACTORY or USER at the right of a rounded button,
 * and reports the same two lines as text items; both paths use the same fonts and inset, so a
 * change to one needs the same change in the other.
 */
#include "editor/widgets/PresetWell.h"

#include "editor/TextLayout.h"
#include "editor/Theme.h"

namespace clx::ui
{
namespace
{
constexpr float kInset = 10.0f;

juce::Font nameFont() { return font (10.5f, true, 0.6f); }
juce::Font tagFont() { return font (7.5f, true, 1.0f); }
} // namespace

PresetWell::PresetWell() : juce::Button ({})
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
}

void PresetWell::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto r = getLocalBounds().toFloat();
    g.setColour (highlighted ? col::dark : col::well);
    g.fillRoundedRectangle (r, 5.0f);

    drawLine (g, presetName, nameFont(), kInset, r.getCentreY(), juce::Justification::centredLeft, col::white);
    drawLine (g, factory ? "FACTORY" : "USER", tagFont(), r.getRight() - kInset, r.getCentreY(),
              juce::Justification::centredRight, col::soft);
}

void PresetWell::collectText (std::vector<TextItem>& items) const
{
    // These bounds are relative to the parent, while painting uses local ones. With the well at x
    // 300 and 208 wide, the name starts at 310 and the tag ends at 498.
    const auto b = getBounds().toFloat();
    const float y = b.getY() + b.getHeight() / 2.0f;

    const auto add = [&] (const juce::String& text, const juce::Font& f, float x, juce::Justification j) {
        TextItem item;
        item.text = text;
        item.ink = measureLine (text, f, x, y, j);
        item.role = "well";
        item.allowed = b;
        items.push_back (item);
    };
    add (presetName, nameFont(), b.getX() + kInset, juce::Justification::centredLeft);
    add (factory ? "FACTORY" : "USER", tagFont(), b.getX() + b.getWidth() - kInset,
         juce::Justification::centredRight);
}
} // namespace clx::ui
