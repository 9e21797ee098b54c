/*
 * Saves the plug-in state for the host and restores it. Saving copies the parameter tree, adds the
 * preset index, name and version, and appends an AB child with the two slots as text. Restoring
 * checks the text before parsing, takes the AB child off, replaces the parameter tree, then
 * rebuilds the preset and slot fields. That order matters, since slot values fall back to the
 * parameters that are live by then.
 */
#include "processor/PluginProcessor.h"

#include "processor/Identity.h"
#include "processor/Parameters.h"
#include "processor/XmlGuard.h"

#include <cmath>

namespace
{

juce::String valuesText (const std::vector<float>& values)
{
    juce::StringArray texts;

    // Seven decimals with a space between values, so 0.5 becomes "0.5000000"; restoreSlots splits
    // at the spaces.
    for (float value : values)
        texts.add (juce::String (value, 7));

    return texts.joinIntoString (" ");
}

int limitProgram (int program, int numPrograms)
{
    // -1 stays valid as the mark for a user preset. With 16 presets the range is -1 to 15, so a
    // stored 40 becomes 15.
    return juce::jlimit (-1, numPrograms - 1, program);
}

// The container's XML when its text is safe to parse; other text counts as no XML at all.
std::unique_ptr<juce::XmlElement> readStateXml (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    // The length sits at byte 4 and the text starts at byte 8, as getXmlFromBinary reads them
    // below. The checked size is capped to the bytes given: a claimed length of 5000 in a block of
    // 108 bytes checks 100.
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length > 0)
    {
        const auto* text = juce::addBytesToPointer (data, 8);
        const auto size = (size_t) std::min (sizeInBytes - 8, length);

        if (! clx::isSafeXmlText (text, size) || ! clx::hasNoLongExponent (text, size))
            return {};
    }

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}

// JUCE reads "nan" as a number, which no range limit catches. replaceState gives every child whose
// "id" names a parameter that child's "value" as a number, or the default when it has none.
void removeUnreadableValues (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state)
{
    // Each child is a handle to shared data, so removing the property through the loop's copy
    // changes the tree itself.
    for (auto child : tree)
        if (state.getParameter (child.getProperty ("id").toString()) != nullptr
            && std::isnan ((float) child.getProperty ("value")))
            child.removeProperty ("value", nullptr);
}

// A slot's normalised value; one that is not a number takes the parameter's normalised default.
float readSlotValue (const juce::String& token, const juce::RangedAudioParameter& parameter)
{
    const auto value = token.getFloatValue();
    return std::isnan (value) ? parameter.getDefaultValue() : juce::jlimit (0.0f, 1.0f, value);
}

} // namespace

void ClamorexProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (history.operationLock);
    auto state = apvts.copyState();

    state.setProperty ("program", currentPreset.load(), nullptr);
    state.setProperty ("presetName", userPresetName, nullptr);
    state.setProperty ("version", clx::kVersion, nullptr);

    auto stored = slots;
    stored[(size_t) activeSlot.load()].values = captureValues();
    stored[(size_t) activeSlot.load()].preset = currentPreset;

    juce::ValueTree ab ("AB");
    ab.setProperty ("active", activeSlot.load(), nullptr);

    for (const auto& slot : stored)
    {
        juce::ValueTree child ("SLOT");
        child.setProperty ("values", valuesText (slot.values), nullptr);
        child.setProperty ("program", slot.preset, nullptr);
        child.setProperty ("presetName", slot.name, nullptr);
        ab.appendChild (child, nullptr);
    }

    // A tree that already carries an AB child would otherwise end up with two, and restoring reads
    // the first.
    for (auto old = state.getChildWithName ("AB"); old.isValid(); old = state.getChildWithName ("AB"))
        state.removeChild (old, nullptr);

    state.appendChild (ab, nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}


void ClamorexProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateXml (data, sizeInBytes);

    // Data that fails the checks or has another root tag leaves the current state untouched.
    if (xml == nullptr || ! xml->hasTagName (clx::kProductId))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    const auto ab = tree.getChildWithName ("AB");
    // AB is removed so that it does not become part of the parameter tree; the handle keeps its
    // data for restoreSlots.
    tree.removeChild (ab, nullptr);
    removeUnreadableValues (tree, apvts);

    const juce::ScopedLock lock (history.operationLock);

    {
        const clx::ScopedHistoryWrite guard (history);
        apvts.replaceState (tree);
    }

    const int n = getNumPrograms();
    currentPreset = limitProgram (tree.getProperty ("program", 0), n);
    userPresetName = tree.getProperty ("presetName", juce::String()).toString();

    const auto live = captureValues();

    // Both slots start from the live values, so a state without a usable AB child leaves A and B
    // equal.
    for (auto& slot : slots)
        slot = { live, currentPreset, userPresetName };

    activeSlot = 0;

    if (ab.isValid() && ab.getNumChildren() == 2)
        restoreSlots (ab);

    // The live parameters win over the values parsed from the active slot's text.
    slots[(size_t) activeSlot.load()].values = live;
    history.clear();
}

void ClamorexProcessor::restoreSlots (const juce::ValueTree& ab)
{
    const auto live = captureValues();
    const int n = getNumPrograms();

    activeSlot = (int) ab.getProperty ("active", 0) > 0 ? 1 : 0;

    for (int i = 0; i < 2; ++i)
    {
        const auto child = ab.getChild (i);
        auto& slot = slots[(size_t) i];

        juce::StringArray tokens;
        tokens.addTokens (child.getProperty ("values").toString(), " ", "");

        // Values are matched to parameters by position, so the count must be exact, seven here;
        // otherwise the slot keeps the live values it was given before this call.
        if (tokens.size() == (int) live.size())
        {
            slot.values.clear();

            for (int k = 0; k < tokens.size(); ++k)
                slot.values.push_back (readSlotValue (tokens[k], *apvts.getParameter (clx::params::specs()[(size_t) k].id)));
        }

        slot.preset = limitProgram (child.getProperty ("program", currentPreset.load()), n);
        slot.name = child.getProperty ("presetName", juce::String()).toString();
    }
}
