#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace hostwindow
{

// The host's audio thread: a loud, syllable-shaped tone through the plug-in at the pace of real
// time, so its meters and lights move as they do with a voice.
class VoiceFeed : private juce::Thread
{
public:
    VoiceFeed (juce::AudioProcessor& processorToFeed, double sampleRate, int blockSize);
    ~VoiceFeed() override;

private:
    void run() override;

    juce::AudioProcessor& processor;
    const double rate;
    juce::AudioBuffer<float> buffer;
    juce::int64 position = 0;
};

} // namespace hostwindow
