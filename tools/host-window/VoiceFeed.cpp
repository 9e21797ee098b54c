/*
 * Synthesises a tone and pushes it block by block through a processor on a thread that runs as
 * long as the object. The processor is held by reference and must outlive it.
 */
#include "VoiceFeed.h"

#include <cmath>

namespace hostwindow
{

VoiceFeed::VoiceFeed (juce::AudioProcessor& processorToFeed, double sampleRate, int blockSize)
    : juce::Thread ("Host audio"), processor (processorToFeed), rate (sampleRate), buffer (2, blockSize)
{
    startThread (juce::Thread::Priority::high);
}

VoiceFeed::~VoiceFeed()
{
    stopThread (4000);
}

void VoiceFeed::run()
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    // 256 samples at 48000 Hz last 5.33 ms, rounded to 5.
    const auto blockMs = juce::roundToInt (1000.0 * buffer.getNumSamples() / rate);
    juce::MidiBuffer midi;

    while (! threadShouldExit())
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            // position runs on across blocks, so the wave has no jump at their edges. Squaring the
            // 2 Hz sine below gives four peaks a second.
            const double t = (double) position / rate;
            // Four syllables a second, each rising to about -3 dBFS.
            const double syllable = std::pow (std::sin (twoPi * 2.0 * t), 2.0);
            const auto sample = (float) (0.7 * syllable * (std::sin (twoPi * 180.0 * t) + 0.4 * std::sin (twoPi * 1900.0 * t)));
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }

        processor.processBlock (buffer, midi);
        wait (blockMs);
    }
}

} // namespace hostwindow
