/*
 * Runs one processor under four extra threads and the message thread at once. Saved states are
 * taken beforehand from separate processors, so the restoring thread has finished blocks to load.
 * Three of the threads and the message thread do a fixed number of rounds, while the audio thread
 * loops on a flag that is set once those three have joined. The outcome depends on scheduling, so
 * the closing checks ask only for a name and an index in range.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

// Host threads change programs and swap whole states while the message thread works the editor's
// operations and the audio thread runs; run under ThreadSanitizer this must report nothing.
TEST (ProcessorThreads, HostThreadsAndTheMessageThreadShareTheProcessorSafely)
{
    juce::ScopedJuceInitialiser_GUI juce;
    ClamorexProcessor processor;
    processor.prepareToPlay (48000.0, 128);

    std::vector<juce::MemoryBlock> states;
    for (const int program : { 3, 9, 14 })
    {
        // Each state comes from loads on both sides of a slot change: 3 is followed by (3 + 5) %
        // 16 = 8, and 14 wraps round to 3.
        ClamorexProcessor source;
        source.loadFactoryPreset (program);
        source.selectSlot (1);
        source.loadFactoryPreset ((program + 5) % 16);
        juce::MemoryBlock block;
        source.getStateInformation (block);
        states.push_back (block);
    }

    std::atomic<bool> stop { false };
    constexpr int rounds = 300;

    std::thread programs ([&] {
        for (int i = 0; i < rounds; ++i)
            processor.setCurrentProgram (i % 16);
    });

    std::thread restores ([&] {
        for (int i = 0; i < rounds; ++i)
        {
            const auto& state = states[(size_t) i % states.size()];
            processor.setStateInformation (state.getData(), (int) state.getSize());
        }
    });

    std::thread saves ([&] {
        for (int i = 0; i < rounds; ++i)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            // A failed ASSERT returns from this lambda only, so the other threads carry on and the
            // joins below still complete.
            ASSERT_GT (block.getSize(), 8u);
            juce::ignoreUnused (processor.getTailLengthSeconds(), processor.getCurrentProgram());
        }
    });

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        juce::MidiBuffer midi;
        while (! stop)
        {
            buffer.clear();
            buffer.setSample (0, 0, 0.5f);
            processor.processBlock (buffer, midi);
        }
    });

    auto& honk = *processor.apvts.getParameter ("honk");
    juce::String name;

    for (int i = 0; i < rounds; ++i)
    {
        processor.stepPreset (i % 3 == 0 ? -1 : 1);
        processor.selectSlot (i % 2);
        if (i % 5 == 0)
            processor.copyAToB();
        if (i % 7 == 0)
            processor.resetToDefault();

        honk.beginChangeGesture();
        honk.setValueNotifyingHost ((float) (i % 10) / 10.0f);
        honk.endChangeGesture();

        if (processor.history.canUndo())
            processor.history.undo();
        if (i % 4 == 0 && processor.history.canRedo())
            processor.history.redo();

        name = processor.presetDisplayName();
        juce::ignoreUnused (processor.currentPreset.load(), processor.activeSlot.load(), processor.getUserPresetName());
    }

    programs.join();
    restores.join();
    saves.join();
    // The flag must be set before the audio thread is joined, as its loop has no other way out.
    stop = true;
    audio.join();

    EXPECT_TRUE (name.isNotEmpty());
    EXPECT_GE (processor.currentPreset.load(), -1);
    EXPECT_LE (processor.currentPreset.load(), 15);
}

} // namespace
