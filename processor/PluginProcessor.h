/*
 * Declares the processor that owns the parameters, the history, the engine and the two A/B slots.
 * The parameter tree holds the live sound, while the slots, preset index and user preset name are
 * bookkeeping around it. The index and the active slot are atomic so that they can be read without
 * the lock; the name and the slot contents are plain data and need it.
 */
#pragma once

#include "engine/MegaphoneEngine.h"
#include "processor/History.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <vector>

// The host-facing processor. Preset, slot, preset-name and history changes may come from the
// message thread and from host threads; they are serialised by history.operationLock, which the
// audio thread never takes.
class ClamorexProcessor : public juce::AudioProcessor
{
public:
    // One A/B slot's stored members.
    struct Slot
    {
        // Normalised 0..1 values in parameter table order, without bypass.
        std::vector<float> values;
        // Factory preset index, or -1 for values that came from a preset file.
        int preset = 0;
        juce::String name;
    };

    ClamorexProcessor();
    ~ClamorexProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    std::vector<float> captureValues() const;
    void applyValues (const std::vector<float>& values);
    void loadFactoryPreset (int index);
    void stepPreset (int delta);
    void resetToDefault();
    juce::String presetDisplayName() const;
    void selectSlot (int slot);
    void copyAToB();

    static juce::File presetFolder();
    bool savePresetFile (const juce::File& file, juce::String& error) const;
    bool loadPresetFile (const juce::File& file, juce::String& error);

    // Where preset files live instead of the documents folder; only tests set it.
    static void setPresetFolderOverride (const juce::File& folder);

    juce::String getUserPresetName() const;
    // Returns a copy; for the active slot it can lag behind the live parameters.
    Slot storedSlot (int slot) const;

    // Runs on whichever thread made the change, after the lock is released.
    std::function<void()> onChange;
    juce::AudioProcessorValueTreeState apvts;
    // Built from apvts, so it must stay declared after it.
    clx::History history;
    clx::Engine engine;
    std::atomic<int> currentPreset { 0 };
    std::atomic<int> activeSlot { 0 };

private:
    void notifyChanged();
    // The caller must hold history.operationLock.
    void storeSlot (int slot);
    void restoreSlots (const juce::ValueTree& ab);
    void applyPresetFile (const std::map<juce::String, float>& values, const juce::String& name);

    // Pointers to the atomics inside apvts, filled once by the constructor and read by the audio
    // thread.
    std::array<std::atomic<float>*, 8> raw {};
    juce::String userPresetName;
    std::array<Slot, 2> slots;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClamorexProcessor)
};
