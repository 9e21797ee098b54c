/*
 * Loads the built VST3 bundle through JUCE's hosting classes and checks what a host sees:
 * identity, parameters, programs, bus layouts, sound, state and tail. SetUp scans the bundle and
 * creates one instance at 48 kHz with blocks of 256, and load() makes a second one where a test
 * needs it. Some expected values come from the plug-in's own classes, run directly in the test.
 * Parameter changes from a restored state reach the host through the message loop, so messages
 * must be pumped before the host's parameters are read.
 */
#include "support/BuiltBundle.h"
#include "support/MessagePump.h"

#include "processor/Parameters.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <optional>

namespace
{

// The plug-in reports parameter changes to the host from its own message thread, so the host's
// message loop runs until they have come, two seconds at the most.
constexpr int kParameterReportMs = 2000;

// Loads the bundle the way a host does: scan it, then instantiate its one class.
class BundleHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests may use type and
        // plugin without checking them.
        ASSERT_TRUE (builtBundle().isDirectory()) << builtBundle().getFullPathName();
        formats.addFormat (new juce::VST3PluginFormat());
        type = describeBuiltBundle();
        ASSERT_TRUE (type.has_value()) << "the scan finds one class";
        plugin = load();
        ASSERT_NE (plugin, nullptr);
    }

    // Creates an instance from the scanned description, so type must be set first. The error is
    // only noted here, since ASSERT cannot be used in a function that returns a value; callers
    // check for null.
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = formats.createPluginInstance (*type, 48000.0, 256, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::AudioProcessorParameter* named (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        for (auto* p : instance.getParameters())
            if (p->getName (100) == name)
                return p;
        return nullptr;
    }

    static juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock block;
        instance.getStateInformation (block);
        return block;
    }

    // The plug-in's own state bytes inside the host's container.
    static std::unique_ptr<juce::XmlElement> pluginStateIn (const juce::MemoryBlock& hostState)
    {
        // There are two containers, one inside the other: the host's XML holds the plug-in's bytes
        // as text in IComponent, and those bytes are again XML behind a binary header. Null comes
        // back if any of the three steps fails. The text is in MemoryBlock's own base 64 form, not
        // the standard one.
        const auto container = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        if (container == nullptr)
            return {};
        juce::MemoryBlock component;
        if (! component.fromBase64Encoding (container->getChildElementAllSubText ("IComponent", {})))
            return {};
        return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    }

    // The reverse of pluginStateIn, for a plug-in state made without a host. It writes the same
    // base 64 form, which the host side needs to decode it.
    static juce::MemoryBlock hostStateWith (const juce::MemoryBlock& pluginState)
    {
        juce::XmlElement container ("VST3PluginState");
        container.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (container, block);
        return block;
    }

    // Members are destroyed from the last to the first, so the instance goes before the format
    // that made it, and JUCE's GUI set-up goes last.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    std::optional<juce::PluginDescription> type;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_F (BundleHost, DescribesItselfWithTheProductIdentity)
{
    const auto& d = *type;
    EXPECT_EQ (d.name, "Hollerdyne");
    EXPECT_EQ (d.manufacturerName, "Quorvane");
    EXPECT_EQ (d.version, "1.0.0");
    EXPECT_EQ (d.category, "Fx|Distortion");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_EQ (plugin->getName(), "Hollerdyne");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getLatencySamples(), 0);
}

struct HostedParamCase
{
    const char* name;
    const char* label;
    const char* atMin;
    const char* atMax;
};

TEST_F (BundleHost, ExposesTheEightParametersWithTheirRangesDefaultsAndTexts)
{
    const HostedParamCase cases[] = {
        { "HORN", "%", "0 %", "100 %" },
        { "HONK", "dB", "0.0 dB", "+8.0 dB" },
        { "DRIVE", "%", "0 %", "100 %" },
        { "FEEDBACK", "%", "0 %", "100 %" },
        { "MIX", "%", "0 %", "100 %" },
        { "INPUT", "dB", "-24.0 dB", "+24.0 dB" },
        { "OUTPUT", "dB", "-24.0 dB", "+24.0 dB" },
    };

    const auto& all = plugin->getParameters();
    ASSERT_GE (all.size(), 8);

    // Parameters are matched by position, so the table, specs() and the plug-in must keep the same
    // order. The bypass follows at index 7 and is checked on its own.
    for (int i = 0; i < 7; ++i)
    {
        const auto& c = cases[i];
        const auto& row = clx::params::specs()[(size_t) i];
        auto* p = all[i];
        EXPECT_EQ (p->getName (100), juce::String (c.name));
        EXPECT_EQ (p->getLabel(), juce::String (c.label)) << c.name;
        EXPECT_EQ (p->getText (0.0f, 100), juce::String (c.atMin)) << c.name;
        EXPECT_EQ (p->getText (1.0f, 100), juce::String (c.atMax)) << c.name;
        // The host sees defaults on a scale from 0 to 1: honk's 5 dB in a range of 0 to 8 is
        // 0.625.
        EXPECT_NEAR (p->getDefaultValue(), (row.def - row.min) / (row.max - row.min), 1.0e-6f) << c.name;
        EXPECT_NEAR (p->getValue(), p->getDefaultValue(), 1.0e-6f) << c.name;
        EXPECT_EQ (p->getCurrentValueAsText(), clx::params::format (row.id, row.def)) << c.name;
        EXPECT_TRUE (p->isAutomatable()) << c.name;
    }

    auto* bypass = all[7];
    EXPECT_EQ (bypass->getName (100), "Bypass");
    EXPECT_EQ (bypass->getDefaultValue(), 0.0f);
    EXPECT_EQ (bypass->getText (1.0f, 100), "Bypassed");
    EXPECT_EQ (bypass->getText (0.0f, 100), "Engaged");
    EXPECT_EQ (plugin->getBypassParameter(), bypass);

    EXPECT_EQ (named (*plugin, "HONK")->getText (0.5f, 100), "+4.0 dB");
    // 0.505 of 100 is 50.5 and must read as 50, while the state test below expects 37.5 to read as
    // 38.
    EXPECT_EQ (named (*plugin, "HORN")->getText (0.505f, 100), "50 %");
}

TEST_F (BundleHost, OffersTheSixteenProgramsAndFollowsAProgramChange)
{
    ASSERT_EQ (plugin->getNumPrograms(), 16);
    EXPECT_EQ (plugin->getProgramName (0), "Cheap Bullhorn");
    EXPECT_EQ (plugin->getProgramName (8), "Hot Crunch");
    EXPECT_EQ (plugin->getProgramName (15), "Cupped Hands");

    plugin->setCurrentProgram (8);
    EXPECT_EQ (plugin->getCurrentProgram(), 8);

    const auto state = pluginStateIn (stateOf (*plugin));
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (state->getIntAttribute ("program"), 8);

    const auto valueOf = [&] (const char* id)
    {
        for (auto* param : state->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return param->getDoubleAttribute ("value");
        // -1000 lies outside the range of each parameter read here, so a missing one fails the
        // comparison.
        return -1000.0;
    };
    EXPECT_NEAR (valueOf ("drive"), 63.0, 1.0e-4);
    EXPECT_NEAR (valueOf ("output"), 0.5, 1.0e-4);
    EXPECT_NEAR (valueOf ("horn"), 50.0, 1.0e-4);
}

struct BusCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

TEST_F (BundleHost, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    using Set = juce::AudioChannelSet;
    // Equal input and output are needed but not enough: 5.1 matches itself and is still refused.
    const BusCase cases[] = {
        { "stereo", Set::stereo(), Set::stereo(), true },
        { "mono", Set::mono(), Set::mono(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), false },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted) << c.name;
    }
}

TEST_F (BundleHost, SoundsExactlyLikeTheEngineWithTheSameSettings)
{
    plugin->setCurrentProgram (12);

    // A second processor turns preset 12 into plain values, which are then handed to a bare engine
    // through Settings.
    ClamorexProcessor local;
    local.loadFactoryPreset (12);
    clx::Settings settings;
    settings.horn = local.apvts.getRawParameterValue ("horn")->load();
    settings.honk = local.apvts.getRawParameterValue ("honk")->load();
    settings.drive = local.apvts.getRawParameterValue ("drive")->load();
    settings.feedback = local.apvts.getRawParameterValue ("feedback")->load();
    settings.mix = local.apvts.getRawParameterValue ("mix")->load();
    settings.input = local.apvts.getRawParameterValue ("input")->load();
    settings.output = local.apvts.getRawParameterValue ("output")->load();

    constexpr int block = 256;
    plugin->setPlayConfigDetails (2, 2, 48000.0, block);
    plugin->prepareToPlay (48000.0, block);
    clx::Engine engine;
    // Both sides get the same rate and block size and are prepared once, before the loop, because
    // the echo carries over from block to block.
    engine.prepare (48000.0, block);

    // The fixed seed makes the noise the same on each run. The sine's phase goes on across blocks,
    // as b * 256 + i counts samples from the start.
    juce::Random random (7);
    juce::MidiBuffer midi;

    for (int b = 0; b < 40; ++b)
    {
        juce::AudioBuffer<float> hosted (2, block);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                hosted.setSample (c, i, 0.6f * std::sin (0.031f * (float) (b * block + i)) + 0.1f * (random.nextFloat() - 0.5f));
        juce::AudioBuffer<float> expected (hosted);

        plugin->processBlock (hosted, midi);
        engine.process (expected.getArrayOfWritePointers(), 2, block, settings);

        // There is no tolerance, so the bundle has to do the same arithmetic as the engine. ASSERT
        // stops at the first difference instead of reporting thousands.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < block; ++i)
                ASSERT_EQ (hosted.getSample (c, i), expected.getSample (c, i)) << "block " << b << " channel " << c << " sample " << i;
    }

    plugin->releaseResources();
}

TEST_F (BundleHost, StateMovesToAnotherInstanceWithEverythingInIt)
{
    // A state with B active on a user preset, A on a factory preset and the bypass on.
    ClamorexProcessor source;
    source.loadFactoryPreset (4);
    source.selectSlot (1);
    source.loadFactoryPreset (11);
    // 0.375 of 100 is 37.5, shown as 38 %, the text that the waits below look for.
    source.apvts.getParameter ("mix")->setValueNotifyingHost (0.375f);
    source.apvts.getParameter ("bypass")->setValueNotifyingHost (1.0f);
    const auto folder = juce::File::createTempFile ("hoststate");
    folder.createDirectory();
    juce::String error;
    // The file is saved without an extension and loaded with one, so saving must add it.
    ASSERT_TRUE (source.savePresetFile (folder.getChildFile ("Town Crier"), error)) << error;
    ASSERT_TRUE (source.loadPresetFile (folder.getChildFile ("Town Crier.brayolapreset"), error)) << error;
    folder.deleteRecursively();
    juce::MemoryBlock sourceState;
    source.getStateInformation (sourceState);

    const auto wrapped = hostStateWith (sourceState);
    plugin->setStateInformation (wrapped.getData(), (int) wrapped.getSize());
    // The host's copies of the parameters lag behind the restored state until messages have run,
    // so the comparisons need this wait.
    ASSERT_TRUE (
        pumpUntil ([&] { return named (*plugin, "MIX")->getCurrentValueAsText() == "38 %"; }, kParameterReportMs));

    auto other = load();
    ASSERT_NE (other, nullptr);
    const auto saved = stateOf (*plugin);
    other->setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_TRUE (
        pumpUntil ([&] { return named (*other, "MIX")->getCurrentValueAsText() == "38 %"; }, kParameterReportMs));

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (other->getParameters()[i]->getValue(), plugin->getParameters()[i]->getValue()) << i;
    EXPECT_EQ (named (*other, "MIX")->getCurrentValueAsText(), "38 %");
    EXPECT_EQ (other->getParameters()[7]->getValue(), 1.0f);

    const auto expected = juce::AudioProcessor::getXmlFromBinary (sourceState.getData(), (int) sourceState.getSize());
    const auto restored = pluginStateIn (stateOf (*other));
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (restored->getIntAttribute ("program"), -1);
    EXPECT_EQ (restored->getStringAttribute ("presetName"), "Town Crier");
    // After both hops the whole XML must still match the source, slots and attribute order
    // included.
    EXPECT_EQ (restored->toString(), expected->toString());
}

struct TailCase
{
    float feedback;
    double seconds;
};

TEST_F (BundleHost, ReportsTheTailOfTheSlapEcho)
{
    plugin->prepareToPlay (48000.0, 256);
    // With the defaults the repeat gain is 0.19, a loss of about 14.42 dB, so the tail is 6 /
    // 14.42 + 0.1, about 0.52 s. The tolerance is one sample.
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 6.0 / (-20.0 * std::log10 (0.19)) + 0.1, 1.0 / 48000.0);

    plugin->setCurrentProgram (12);
    // 0.95 + 0.2 * 0.06 = 0.962 loses about 0.34 dB, which gives a tail of about 17.9 s, below the
    // limit of 30 s.
    const double regen = 0.95 + (0.7 - 0.5) * 0.06;
    EXPECT_NEAR (plugin->getTailLengthSeconds(), std::min (6.0 / (-20.0 * std::log10 (regen)), 30.0) + 0.1, 1.0 / 48000.0);

    plugin->setCurrentProgram (14);
    // Program 14 leaves only the fixed 0.1 s, with nothing added for repeats.
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 0.1, 1.0 / 48000.0);
    plugin->releaseResources();
}

} // namespace
