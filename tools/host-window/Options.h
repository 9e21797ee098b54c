#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace hostwindow
{

// What to host and how: the bundle, the window scale to drag the window to, whether to play
// audio through the plug-in, and how long to stay on screen.
struct Options
{
    juce::File bundle;
    float scale = 0.0f;
    bool audio = false;
    double seconds = 5.0;
};

inline constexpr const char* kUsage =
    "usage: host-window [--plugin BUNDLE.vst3] [--scale 0.75..2] [--audio] [--seconds N]";

// Reads the command line; nullopt (with the reason in error) when it is not understood.
std::optional<Options> parseOptions (const juce::StringArray& args, juce::String& error);

} // namespace hostwindow
