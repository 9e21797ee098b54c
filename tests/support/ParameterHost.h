/*
 * Hosts the parameter tree in a processor whose audio, program and state methods do nothing or
 * return fixed values. Tests reach parameters by id and read or set them in plain units, while the
 * tree handles the conversion and the notifications.
 */
#pragma once

#include "processor/Parameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The smallest processor that owns the plug-in's parameter tree, for tests of the parts that
// only need the parameters.
class ParameterHost : public juce::AudioProcessor
{
public:
    // The null undo manager means parameter changes are not recorded for undo.
    ParameterHost() : apvts (*this, nullptr, "ClamorexMegaphone", clx::params::createLayout()) {}

    // The id must be one the layout declares, since the lookup gives null for others and the
    // result is dereferenced.
    juce::RangedAudioParameter& param (const juce::String& id) { return *apvts.getParameter (id); }
    float plain (const juce::String& id) const { return apvts.getRawParameterValue (id)->load(); }
    // The host call takes a normalised value, so the plain one goes through the parameter's own
    // range first: on a linear 0 to 10 range, 5 would be sent as 0.5.
    void setPlain (const juce::String& id, float value) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (value)); }

    const juce::String getName() const override { return "ParameterHost"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState apvts;
};
