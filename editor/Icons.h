#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace clx::ui
{
enum class Icon
{
    menu,
    save,
    prev,
    next,
    undo,
    redo,
    settings,
    help,
    power
};

// The icon's outline around the centre, already scaled about it; empty for an unknown icon.
juce::Path iconPath (Icon icon, juce::Point<float> centre, float scale);

// Stroke width of the icon at scale 1.
float iconStrokeWidth (Icon icon);

void drawIcon (juce::Graphics& g, Icon icon, juce::Point<float> centre, juce::Colour colour, float scale);
} // namespace clx::ui
