#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>

// The host's audio thread: a loud 440 Hz tone through the hosted plug-in, block after block, at
// roughly the pace of real time so the message thread keeps its share of the machine.
class AudioFeed : private juce::Thread
{
public:
    AudioFeed (juce::AudioProcessor& processorToFeed, double sampleRate, int blockSize)
        : juce::Thread ("Host audio"), processor (processorToFeed), step (440.0 / sampleRate), buffer (2, blockSize)
    {
        startThread (juce::Thread::Priority::high);
    }

    ~AudioFeed() override { stopThread (4000); }

    juce::int64 blocksProcessed() const { return blocks.load(); }

private:
    void run() override
    {
        juce::MidiBuffer midi;
        double cycles = 0.0;

        while (! threadShouldExit())
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto sample = (float) (0.9 * std::sin (juce::MathConstants<double>::twoPi * cycles));
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
                cycles = std::fmod (cycles + step, 1.0);
            }

            processor.processBlock (buffer, midi);
            blocks.fetch_add (1);
            wait (2);
        }
    }

    juce::AudioProcessor& processor;
    const double step;
    juce::AudioBuffer<float> buffer;
    std::atomic<juce::int64> blocks { 0 };
};
