/*
 * The notice veils its whole area in translucent black, draws one fixed-size card with heading,
 * body text and an OK label in the middle, and hides itself on a click without being deleted.
 */
#include "editor/window/Editor.h"

#include "editor/Theme.h"

namespace clx
{
void Editor::Notice::mouseUp (const juce::MouseEvent&)
{
    // "OK" is only a label: a click anywhere dismisses the card.
    setVisible (false);
}

void Editor::Notice::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.6f));

    const auto b = getLocalBounds().toFloat();
    // Halving the leftover space centres the card: bounds of 960 by 600 put its corner at (270,
    // 225). The card does not shrink, so smaller bounds cut its edges off.
    const juce::Rectangle<float> card { b.getX() + (b.getWidth() - 420.0f) / 2.0f,
                                        b.getY() + (b.getHeight() - 150.0f) / 2.0f, 420.0f, 150.0f };
    g.setColour (juce::Colour (0xff0d0e10));
    g.fillRoundedRectangle (card, 8.0f);
    g.setColour (ui::col::darkHot);
    g.drawRoundedRectangle (card, 8.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.setFont (ui::font (16.0f, true, 0.0f));
    g.drawText (heading, juce::Rectangle<float> { card.getX() + 22.0f, card.getY() + 18.0f, 376.0f, 24.0f },
                juce::Justification::centredLeft, true);

    g.setColour (ui::col::soft);
    g.setFont (ui::font (13.0f, false, 0.0f));
    // drawFittedText takes whole pixels, hence the rounding. The width of 376 is the 420 card less
    // 22 on each side.
    const juce::Rectangle<int> textArea { juce::roundToInt (card.getX() + 22.0f), juce::roundToInt (card.getY() + 50.0f),
                                          376, 62 };
    g.drawFittedText (bodyText, textArea, juce::Justification::topLeft, 4);

    g.setColour (ui::col::accent);
    g.setFont (ui::font (12.0f, true, 0.0f));
    g.drawText ("OK", juce::Rectangle<float> { card.getX() + 22.0f, card.getY() + 118.0f, 376.0f, 18.0f },
                juce::Justification::centredRight, true);
}
} // namespace clx
