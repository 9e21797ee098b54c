/*
 * Gives each test its own processor and lets it read, set and drag parameters by ID in plain
 * units.
 */
#pragma once

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

// A real processor on a running message thread, with helpers in plain parameter units.
class ProcessorTest : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& param (const juce::String& id) { return *processor.apvts.getParameter (id); }
    float plain (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }
    // The host-facing setter takes 0 to 1, so the plain value is converted first.
    void setPlain (const juce::String& id, float value) { param (id).setValueNotifyingHost (param (id).convertTo0to1 (value)); }

    void drag (const juce::String& id, float value)
    {
        param (id).beginChangeGesture();
        setPlain (id, value);
        param (id).endChangeGesture();
    }

    size_t undoCount() const { return processor.history.undoList().size(); }

    // Declared before the processor, so JUCE starts first and shuts down last.
    juce::ScopedJuceInitialiser_GUI juce;
    ClamorexProcessor processor;
};
