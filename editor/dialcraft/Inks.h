#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace dialcraft
{
// The kit's ink table: 0 bright (titles, values), 1 muted (foot titles, sub-texts, end labels),
// 2 dim (everything that shows the disabled state).
struct Inks
{
    std::array<juce::Colour, 8> ink;

    juce::Colour bright() const { return ink[0]; }
    juce::Colour muted() const { return ink[1]; }
    juce::Colour dim() const { return ink[2]; }
};

const Inks& inks();
} // namespace dialcraft
