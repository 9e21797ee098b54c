/*
 * Exercises the processor without a host: accepted channel layouts, reported tail length, starting
 * state and the audio path. The audio tests never judge the sound itself. They run the same signal
 * through the processor and through a separate clx::Engine prepared with the same rate and block
 * size, then demand equal samples. A difference thus points to how the processor passes settings
 * and buffers to the engine.
 */
#include "support/ProcessorFixture.h"

#include "processor/Parameters.h"

namespace
{

using Set = juce::AudioChannelSet;

struct LayoutCase
{
    const char* name;
    Set input;
    Set output;
    bool accepted;
};

TEST_F (ProcessorTest, AcceptsOnlyMonoOrStereoWithInputEqualToOutput)
{
    const LayoutCase cases[] = {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1 to 5.1", Set::create5point1(), Set::create5point1(), false },
        { "no input bus", Set::disabled(), Set::stereo(), false },
        { "no output bus", Set::stereo(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.name;
    }

    // Here the list of input buses is empty, whereas the "no input bus" row has an entry that is
    // disabled. Both must be refused, and this one without reading a first entry that does not
    // exist.
    juce::AudioProcessor::BusesLayout withoutInput;
    withoutInput.outputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (withoutInput));
}

struct TailCase
{
    float feedback;
    double seconds;
};

TEST_F (ProcessorTest, TailFollowsTheSlapRegeneration)
{
    // The tail is 6 divided by the loss in dB per repeat, held to 30 seconds at most, plus 0.1. At
    // 10 % the gain is 0.19, a loss of about 14.4 dB, which gives 0.416 + 0.1, or about 0.52
    // seconds. At 50 % the gain is 0.95 and the result about 13.6 seconds, still under the limit.
    // At 100 % the limit applies and gives 30.1.
    const TailCase cases[] = {
        { 0.0f, 0.1 },
        { 10.0f, 6.0 / (-20.0 * std::log10 (0.19)) + 0.1 },
        { 50.0f, std::min (6.0 / (-20.0 * std::log10 (0.95)), 30.0) + 0.1 },
        { 100.0f, 30.1 },
    };

    for (const auto& c : cases)
    {
        setPlain ("feedback", c.feedback);
        EXPECT_NEAR (processor.getTailLengthSeconds(), c.seconds, 1.0e-9) << c.feedback;
    }

    setPlain ("feedback", 10.0f);
    EXPECT_NEAR (processor.getTailLengthSeconds(), 0.52, 0.01);
}

TEST_F (ProcessorTest, StartsAtPresetZeroWithBothSlotsAtTheDefaults)
{
    EXPECT_EQ (processor.currentPreset, 0);
    EXPECT_EQ (processor.activeSlot, 0);
    EXPECT_FALSE (processor.history.canUndo());
    EXPECT_FALSE (processor.history.canRedo());
    EXPECT_EQ (processor.getName(), "Hollerdyne");
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("bypass"));
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.apvts.state.getType().toString(), "ClamorexMegaphone");

    const auto defaults = processor.captureValues();
    ASSERT_EQ (defaults.size(), 7u);
    for (int i = 0; i < 7; ++i)
    {
        auto& p = *processor.getParameters()[i];
        // captureValues() holds the 0 to 1 form in parameter order without bypass, so it can be
        // compared directly with the defaults the parameters report.
        EXPECT_EQ (defaults[(size_t) i], p.getDefaultValue()) << i;
    }
    EXPECT_EQ (processor.storedSlot (0).values, defaults);
    EXPECT_EQ (processor.storedSlot (1).values, defaults);
}

// Runs one block and reports the engine's output for the same settings run directly.
class AudioPath : public ProcessorTest
{
protected:
    static juce::AudioBuffer<float> voice (int channels, int samples)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        // The channel number shifts the phase, so channel 1 starts near 0.42 while channel 0
        // starts at 0. Swapped or copied channels would therefore fail the comparison.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, 0.5f * std::sin (0.05f * (float) i + (float) c));
        return buffer;
    }
};

TEST_F (AudioPath, HandsTheRawValuesToTheEngineInPlace)
{
    setPlain ("drive", 80.0f);
    setPlain ("feedback", 40.0f);
    setPlain ("output", -3.0f);
    processor.prepareToPlay (48000.0, 256);

    auto processed = voice (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (processed, midi);

    clx::Engine reference;
    reference.prepare (48000.0, 256);
    // Settings that are not assigned keep the defaults of clx::Settings. The comparison thus also
    // relies on these agreeing with the processor's parameter defaults.
    clx::Settings settings;
    settings.drive = 80.0f;
    settings.feedback = 40.0f;
    settings.output = -3.0f;
    auto expected = voice (2, 256);
    reference.process (expected.getArrayOfWritePointers(), 2, 256, settings);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (processed.getSample (c, i), expected.getSample (c, i)) << c << " " << i;
}

TEST_F (AudioPath, BypassFlagNeedsARawValueAboveOneHalf)
{
    for (const float rawBypass : { 0.5f, 0.51f })
    {
        // A new processor for each value, because an engine that has already run a block could
        // carry its state into the next comparison.
        ClamorexProcessor fresh;
        fresh.prepareToPlay (48000.0, 128);
        // Storing into the raw value goes around the parameter object, so an in-between number
        // reaches processBlock unchanged. Exactly 0.5 still counts as not bypassed here, although
        // the parameter text for 0.5 already reads "Bypassed".
        fresh.apvts.getRawParameterValue ("bypass")->store (rawBypass);

        auto processed = voice (2, 128);
        juce::MidiBuffer midi;
        fresh.processBlock (processed, midi);

        clx::Engine reference;
        reference.prepare (48000.0, 128);
        clx::Settings settings;
        settings.bypass = rawBypass > 0.5f;
        auto expected = voice (2, 128);
        reference.process (expected.getArrayOfWritePointers(), 2, 128, settings);

        for (int i = 0; i < 128; ++i)
            ASSERT_EQ (processed.getSample (0, i), expected.getSample (0, i)) << rawBypass << " " << i;
    }
}

// Accepts any layout, as a host outside the rules might force one.
struct PermissiveProcessor : ClamorexProcessor
{
    // Without this override the mono to stereo layout used below would be refused, and the case of
    // more outputs than inputs could not be set up.
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};

TEST_F (AudioPath, ExtraOutputChannelsAreZeroedBeforeTheEngineRuns)
{
    PermissiveProcessor permissive;
    permissive.setPlayConfigDetails (1, 2, 48000.0, 64);
    // Confirms that the layout was really taken; with equal channel counts there would be no extra
    // channel to clear.
    ASSERT_EQ (permissive.getTotalNumInputChannels(), 1);
    ASSERT_EQ (permissive.getTotalNumOutputChannels(), 2);
    permissive.prepareToPlay (48000.0, 64);

    // Channel 1 is filled on purpose although there is one input. If the processor did not clear
    // it, that signal would enter the engine and differ from the reference, where channel 1 is
    // cleared by hand.
    auto buffer = voice (2, 64);
    juce::MidiBuffer midi;
    permissive.processBlock (buffer, midi);

    clx::Engine reference;
    reference.prepare (48000.0, 64);
    auto expected = voice (2, 64);
    expected.clear (1, 0, 64);
    reference.process (expected.getArrayOfWritePointers(), 2, 64, clx::Settings {});

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (c, i), expected.getSample (c, i)) << c << " " << i;
}

} // namespace
