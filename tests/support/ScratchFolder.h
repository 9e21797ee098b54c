#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

// A fresh folder under the temporary folder, unique per process, since ctest runs tests in parallel.
inline juce::File makeScratchFolder (const juce::String& prefix)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile (prefix + "-" + juce::String (getpid()) + "-"
                                           + juce::String::toHexString (juce::Random().nextInt64()));
    folder.createDirectory();
    return folder;
}
