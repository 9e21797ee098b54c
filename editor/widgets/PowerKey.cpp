/*
 * Draws a caption with a power disc to its right, and limits clicks to those two areas instead of
 * the whole rectangle.
 */
#include "editor/widgets/PowerKey.h"

#include "editor/Icons.h"
#include "editor/TextLayout.h"
#include "editor/Theme.h"

#include <cmath>
#include <cstdlib>

namespace clx::ui
{
namespace
{
constexpr float kDiscX = 84.0f;
constexpr float kCaptionRight = 58.0f;

juce::Font captionFont() { return font (8.5f, true, 1.4f); }
} // namespace

PowerKey::PowerKey() : juce::Button ({})
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (false);
}

bool PowerKey::hitTest (int x, int y)
{
    // The clickable disc has radius 15, 3 more than the drawn one. The caption's zone ends at x 61
    // and spans 9 pixels above and below the middle; x 62 to 68 therefore hits neither.
    const float dx = static_cast<float> (x) - kDiscX;
    const float dy = static_cast<float> (y) - static_cast<float> (getHeight()) / 2.0f;
    if (std::hypot (dx, dy) <= 15.0f)
        return true;
    if (x > 61)
        return false;
    return std::abs (y - getHeight() / 2) < 10;
}

void PowerKey::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const float mid = static_cast<float> (getHeight()) / 2.0f;
    drawLine (g, "ENGAGE", captionFont(), kCaptionRight, mid, juce::Justification::centredRight, col::white);

    // Hover changes the disc only while disengaged.
    g.setColour (engaged ? juce::Colours::white : (highlighted ? col::darkHot.brighter (0.2f) : col::pillOff));
    g.fillEllipse (72.0f, mid - 12.0f, 24.0f, 24.0f);

    drawIcon (g, Icon::power, { kDiscX, mid }, engaged ? col::inkOn : col::white, 0.85f);
}

void PowerKey::collectText (std::vector<TextItem>& items) const
{
    const float mid = static_cast<float> (getHeight()) / 2.0f;
    TextItem item;
    item.text = "ENGAGE";
    // Uses the same font, anchor and justification as paintButton(), then shifts to parent
    // coordinates.
    item.ink = measureLine (item.text, captionFont(), kCaptionRight, mid, juce::Justification::centredRight)
               + getPosition().toFloat();
    item.role = "label";
    items.push_back (item);
}
} // namespace clx::ui
