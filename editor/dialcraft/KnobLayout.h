#pragma once

#include "editor/dialcraft/KitFonts.h"
#include "editor/dialcraft/KnobTypes.h"

#include <vector>

namespace dialcraft
{
// One knob text to draw, in the knob component's coordinates.
struct TextItem
{
    juce::String text;
    juce::Font font;
    juce::Rectangle<float> box;
    juce::Justification justification { juce::Justification::centred };
    juce::Colour colour;
    bool halo = false;
    juce::Colour haloColour;

    void draw (juce::Graphics& g) const;
    juce::Rectangle<float> inkBounds() const;
};

struct Layout
{
    std::vector<TextItem> items;
};

// Places a knob's title, value, sub-text and end labels around its disc.
Layout knobLayout (const KitFonts& fonts, Finish finish, KnobSize size, juce::Point<float> centre, float diameter,
                   const KnobTexts& texts, const State& state, juce::Colour accent, juce::Colour insideInk);
} // namespace dialcraft
