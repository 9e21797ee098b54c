#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace clx::ui
{
// One drawn text as a widget reports it, in logical canvas coordinates.
struct TextItem
{
    juce::String text;
    juce::Rectangle<float> ink;
    juce::String role;
    juce::Rectangle<float> allowed;
    bool round = false;
    float centreX = -1.0f;
};
} // namespace clx::ui
