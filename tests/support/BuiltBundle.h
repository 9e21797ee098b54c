#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The VST3 bundle the build made, never an installed one; the test binary gets the folder of its
// plug-in binary, which sits in Contents/<arch>-linux inside the bundle.
inline juce::File builtBundle()
{
    return juce::File (HOLLERDYNE_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

// The bundle's one class as a host's scan finds it; none when the scan finds none or several.
inline std::optional<juce::PluginDescription> describeBuiltBundle()
{
    juce::VST3PluginFormat scanner;
    juce::OwnedArray<juce::PluginDescription> types;
    scanner.findAllTypesForFile (types, builtBundle().getFullPathName());

    if (types.size() != 1)
        return std::nullopt;

    return *types[0];
}
