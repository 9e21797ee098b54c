#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace clx::params
{

// One continuous control; the text fields point to string literals.
struct Spec
{
    const char* id;
    const char* name;
    float min;
    float max;
    float def;
    const char* unit;
    const char* help;
};

const std::vector<Spec>& specs();
const Spec& spec (const juce::String& id);
juce::StringArray allIds();
juce::String format (const juce::String& id, float value);
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

} // namespace clx::params
