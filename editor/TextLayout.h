#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace clx::ui
{
// Capital height of the font, measured once per typeface and height (in thousandths of a pixel).
float capHeight (const juce::Font& font);

// Places one line so that its capitals are centred on y; x is the left, right or centre anchor.
juce::GlyphArrangement arrange (const juce::String& text, const juce::Font& font, float x, float y,
                                juce::Justification justification);

juce::Rectangle<float> measureLine (const juce::String& text, const juce::Font& font, float x, float y,
                                    juce::Justification justification);

juce::Rectangle<float> drawLine (juce::Graphics& g, const juce::String& text, const juce::Font& font, float x,
                                 float y, juce::Justification justification, juce::Colour colour);
} // namespace clx::ui
