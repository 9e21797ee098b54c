/*
 * Connects the host, the parameters, the engine and the A/B and preset state. Audio takes a path
 * without locks: each block copies the raw parameter values into a settings struct and hands it to
 * the engine. A preset, reset or slot change that writes parameters does so under
 * history.operationLock inside a history guard, updates the preset index and name, then unlocks
 * and notifies. The live parameters are the truth for the active slot; its stored copy is brought
 * up to date when the user switches away.
 */
#include "processor/PluginProcessor.h"

#include "editor/window/Editor.h"

#include "processor/Identity.h"
#include "processor/Parameters.h"
#include "processor/Presets.h"

#include <cmath>

namespace
{

// The order must match allIds(), the table rows first and bypass last, because the constructor
// fills raw by position and processBlock reads it by these names.
enum RawIndex { horn, honk, drive, feedback, mix, input, output, bypass };

// Bypass is left out, so slot switches and copies do not change it.
juce::StringArray valueIds()
{
    auto ids = clx::params::allIds();
    ids.removeString ("bypass");
    return ids;
}

} // namespace

ClamorexProcessor::ClamorexProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, clx::kProductId, clx::params::createLayout()),
      history (apvts)
{
    const auto ids = clx::params::allIds();

    for (int i = 0; i < ids.size(); ++i)
        raw[(size_t) i] = apvts.getRawParameterValue (ids[i]);

    // A new parameter tree holds its defaults, so both slots start out equal to factory preset 0,
    // the index they carry.
    const auto defaults = captureValues();

    for (auto& slot : slots)
        slot.values = defaults;

    setLatencySamples (0);
}

ClamorexProcessor::~ClamorexProcessor() = default;

const juce::String ClamorexProcessor::getName() const
{
    return clx::kDisplayName;
}

void ClamorexProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    setLatencySamples (0);
}

void ClamorexProcessor::releaseResources()
{
    engine.reset();
}

void ClamorexProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    auto* const* channels = buffer.getArrayOfWritePointers();

    clx::Settings settings;
    settings.horn = raw[horn]->load();
    settings.honk = raw[honk]->load();
    settings.drive = raw[drive]->load();
    settings.feedback = raw[feedback]->load();
    settings.mix = raw[mix]->load();
    settings.input = raw[input]->load();
    settings.output = raw[output]->load();
    settings.bypass = raw[bypass]->load() > 0.5f;

    engine.process (channels, buffer.getNumChannels(), numSamples, settings);
}

double ClamorexProcessor::getTailLengthSeconds() const
{
    const auto slap = clx::slapFor ((double) raw[feedback]->load());

    // Without an audible or recirculating echo just the 0.1 second margin is reported; the negated
    // tests also catch NaN.
    if (! (slap.wet > 0.0) || ! (slap.regen > 0.0))
        return 0.1;

    // The tail shrinks as each repeat loses more level: a regen of 0.5 loses about 6.02 dB, giving
    // 6 / 6.02 + 0.1, about 1.1 seconds. At a regen of 1 or more the loss is floored at 0.05 dB,
    // which gives 120 seconds, cut to 30.1 in all.
    const double t = 6.0 / std::max (-20.0 * std::log10 (slap.regen), 0.05);
    return std::min (t, 30.0) + 0.1;
}

bool ClamorexProcessor::acceptsMidi() const { return false; }
bool ClamorexProcessor::producesMidi() const { return false; }
bool ClamorexProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorParameter* ClamorexProcessor::getBypassParameter() const
{
    return apvts.getParameter ("bypass");
}

juce::AudioProcessorEditor* ClamorexProcessor::createEditor()
{
    return new clx::Editor (*this);
}

bool ClamorexProcessor::hasEditor() const { return true; }

bool ClamorexProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

int ClamorexProcessor::getNumPrograms()
{
    return (int) clx::presets::all().size();
}

int ClamorexProcessor::getCurrentProgram()
{
    // Hosts expect a valid program index, so -1, the mark for a user preset, is reported as 0.
    return std::max (currentPreset.load(), 0);
}

void ClamorexProcessor::setCurrentProgram (int index)
{
    loadFactoryPreset (index);
}

const juce::String ClamorexProcessor::getProgramName (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return {};

    return clx::presets::all()[(size_t) index].name;
}

void ClamorexProcessor::changeProgramName (int, const juce::String&) {}

std::vector<float> ClamorexProcessor::captureValues() const
{
    std::vector<float> values;

    // Values are normalised to 0..1 and follow the table order in which applyValues reads them
    // back.
    for (const auto& id : valueIds())
        values.push_back (apvts.getParameter (id)->getValue());

    return values;
}

void ClamorexProcessor::applyValues (const std::vector<float>& values)
{
    size_t next = 0;

    for (const auto& id : valueIds())
    {
        if (next >= values.size())
            break;

        apvts.getParameter (id)->setValueNotifyingHost (values[next++]);
    }
}

void ClamorexProcessor::loadFactoryPreset (int index)
{
    if (index < 0 || index >= getNumPrograms())
        return;

    {
        const juce::ScopedLock lock (history.operationLock);
        // A host may change programs from another thread. The values are then applied under the
        // same lock and guard, but checkpoint and commit are left to message-thread calls.
        const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();

        if (onMessageThread)
            history.checkpoint();

        {
            const clx::ScopedHistoryWrite guard (history);
            clx::presets::apply (clx::presets::all()[(size_t) index], apvts);
        }

        currentPreset = index;
        userPresetName.clear();

        if (onMessageThread)
            history.commit ("preset");
    }

    // Called after the lock is released, so that a slow listener does not hold up other threads
    // waiting for it.
    notifyChanged();
}

void ClamorexProcessor::stepPreset (int delta)
{
    const int n = getNumPrograms();
    const int current = currentPreset;
    // From a user preset (-1) a forward step goes to the first preset and a backward step to the
    // last. Otherwise the index wraps; adding n before the second remainder keeps it from going
    // negative, so with 16 presets a step back from 0 gives (-1 + 16) % 16 = 15.
    const int target = current < 0 ? (delta < 1 ? n - 1 : 0)
                                   : ((current + delta) % n + n) % n;
    loadFactoryPreset (target);
}

void ClamorexProcessor::resetToDefault()
{
    {
        const juce::ScopedLock lock (history.operationLock);
        history.checkpoint();

        {
            const clx::ScopedHistoryWrite guard (history);
            clx::presets::resetToDefaults (apvts);
        }

        // Preset 0 lists no values of its own, so the plain defaults equal that preset and can
        // carry its index.
        currentPreset = 0;
        userPresetName.clear();
        history.commit ("reset");
    }

    notifyChanged();
}

juce::String ClamorexProcessor::presetDisplayName() const
{
    const juce::ScopedLock lock (history.operationLock);
    const int preset = currentPreset;

    if (preset >= 0)
        return juce::String (clx::presets::all()[(size_t) preset].name).toUpperCase();

    if (userPresetName.isNotEmpty())
        return userPresetName.toUpperCase();

    return "USER";
}

void ClamorexProcessor::storeSlot (int slot)
{
    auto& stored = slots[(size_t) slot];
    stored.values = captureValues();
    stored.preset = currentPreset;
    stored.name = userPresetName;
}

void ClamorexProcessor::selectSlot (int slot)
{
    {
        const juce::ScopedLock lock (history.operationLock);
        const int target = slot >= 1 ? 1 : 0;

        if (target == activeSlot)
            return;

        history.checkpoint();
        // The live values are saved before they are overwritten, because edits made since the last
        // switch exist in the parameters alone.
        storeSlot (activeSlot);

        {
            const clx::ScopedHistoryWrite guard (history);
            applyValues (slots[(size_t) target].values);
        }

        currentPreset = slots[(size_t) target].preset;
        userPresetName = slots[(size_t) target].name;
        activeSlot = target;
        history.commit ("ab");
    }

    notifyChanged();
}

void ClamorexProcessor::copyAToB()
{
    {
        const juce::ScopedLock lock (history.operationLock);

        if (activeSlot == 0)
        {
            // With A active its live values are the ones to copy; B's store is filled and no
            // parameter moves, so there is no history entry or notification.
            storeSlot (1);
            return;
        }

        history.checkpoint();

        {
            const clx::ScopedHistoryWrite guard (history);
            applyValues (slots[0].values);
        }

        currentPreset = slots[0].preset;
        userPresetName = slots[0].name;
        history.commit ("a>b");
    }

    notifyChanged();
}

juce::String ClamorexProcessor::getUserPresetName() const
{
    const juce::ScopedLock lock (history.operationLock);
    return userPresetName;
}

ClamorexProcessor::Slot ClamorexProcessor::storedSlot (int slot) const
{
    const juce::ScopedLock lock (history.operationLock);
    return slots[(size_t) juce::jlimit (0, 1, slot)];
}

void ClamorexProcessor::notifyChanged()
{
    if (onChange)
        onChange();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ClamorexProcessor();
}
