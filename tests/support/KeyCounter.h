#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Counts the keys that reach the component it listens to, and takes them.
struct KeyCounter : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress&, juce::Component*) override
    {
        ++count;
        return true;
    }

    int count = 0;
};
