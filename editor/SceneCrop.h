#pragma once

#include <juce_graphics/juce_graphics.h>

namespace clx::ui
{
// The scene under a canvas area as an image of `scale` pixels per canvas unit, cut from the scene
// picture of the nearest resolution; at scales 1 and 2 an exact pixel copy.
juce::Image sceneCrop (const juce::Image& at1x, const juce::Image& at2x, juce::Rectangle<int> area, float scale);
} // namespace clx::ui
