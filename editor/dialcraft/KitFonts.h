#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dialcraft
{
// The kit's font source; a null typeface falls back to the default font.
struct KitFonts
{
    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;

    // Tracking is the extra kerning factor, a proportion of the height.
    juce::Font get (bool isBold, float height, float tracking) const;
};
} // namespace dialcraft
