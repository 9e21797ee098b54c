#pragma once

#include "RenderArgs.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

namespace render
{

// The installed bundle, used when the request names none.
juce::File installedBundle();

// Loads the bundle through JUCE's VST3 hosting, set to the request's preset, knobs and bypass
// for the given channel count. Returns null and sets the one-line reason on failure.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const Request& request, int channels, double rate,
                                                       int blockSize, std::string& error);

} // namespace render
