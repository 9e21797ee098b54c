#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

// Replaces JUCE's display list for the life of the object: one main display per user-area size
// given (placed side by side), or no display at all.
class ScopedDisplays
{
public:
    explicit ScopedDisplays (std::vector<std::pair<int, int>> userAreas) : saved (list().displays)
    {
        list().displays.clear();
        int x = 0;
        for (const auto& [w, h] : userAreas)
        {
            juce::Displays::Display d;
            d.isMain = x == 0;
            d.totalArea = d.userArea = { x, 0, w, h };
            d.topLeftPhysical = { x, 0 };
            d.scale = 1.0;
            d.dpi = 96.0;
            list().displays.add (d);
            x += w;
        }
    }

    ~ScopedDisplays() { list().displays = saved; }

private:
    static juce::Displays& list() { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }

    juce::Array<juce::Displays::Display> saved;
};
