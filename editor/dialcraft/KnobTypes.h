#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace dialcraft
{
// Visual finish of a knob; the editor's knobs all use the pearl finish.
enum class Finish : int
{
    satin,
    brushed,
    rubber,
    frost,
    pearl,
    glass
};

// Size class: selects margins, drag sensitivity, geometry factors and text sizes.
enum class KnobSize : int
{
    large,
    medium,
    foot
};

struct State
{
    bool hover = false;
    bool pressed = false;
    bool disabled = false;
    bool focused = false;
};

struct KnobTexts
{
    juce::String title;
    juce::String value;
    juce::String sub;
    juce::String minLabel;
    juce::String maxLabel;
};
} // namespace dialcraft
