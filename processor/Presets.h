#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <vector>

namespace clx::presets
{

// Plain values only for the parameters that differ from their defaults.
struct Preset
{
    const char* name;
    const char* category;
    std::map<juce::String, float> values;
};

const std::vector<Preset>& all();
juce::StringArray categories();
void resetToDefaults (juce::AudioProcessorValueTreeState& state);
void apply (const Preset& preset, juce::AudioProcessorValueTreeState& state);

} // namespace clx::presets
