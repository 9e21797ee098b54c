/*
 * Brings up a VST3 plug-in ready to render: it finds the bundle, creates its first class, sets the
 * channels, prepares it and selects the preset. The request's knobs and bypass go on last, because
 * selecting a preset after them could overwrite them. Each failure that is detected returns null
 * with its reason in error.
 */
#include "HostedPlugin.h"

namespace render
{

namespace
{

juce::File bundleFor (const Request& request)
{
    if (request.plugin.empty())
        return installedBundle();

    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (request.plugin));
}

// Sets only the knobs named in the request; the others keep the preset's values. A control's index
// in the table is used as the plug-in's parameter index, so both must have the same order.
void applyKnobs (const Request& request, juce::AudioPluginInstance& plugin)
{
    const auto& parameters = plugin.getParameters();

    for (const auto& flag : request.knobs)
    {
        for (int index = 0; index < (int) std::size (controls); ++index)
        {
            const auto& control = controls[index];
            const auto& range = specOf (control);

            // Hosted parameters take 0 to 1, so the value is scaled by its range: 5 in a range of
            // -10 to 10 becomes 0.75.
            if (flag == control.flag && index < parameters.size())
                parameters[index]->setValue ((request.settings.*control.field - range.min) / (range.max - range.min));
        }
    }

    // Written in both cases, so the request decides the bypass state whatever the preset left.
    if (auto* bypass = plugin.getBypassParameter())
        bypass->setValue (request.settings.bypass ? 1.0f : 0.0f);
}

} // namespace

juce::File installedBundle()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/Hollerdyne.vst3");
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const Request& request, int channels, double rate,
                                                       int blockSize, std::string& error)
{
    const auto bundle = bundleFor (request);
    const auto cannotLoad = [&] (const juce::String& why)
    {
        error = "cannot load the plug-in '" + bundle.getFullPathName().toStdString() + "': " + why.toStdString();
        return nullptr;
    };

    if (! bundle.exists())
        return cannotLoad ("no such bundle");

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
        return cannotLoad ("no VST3 plug-in in it");

    juce::String why;
    auto plugin = format.createInstanceFromDescription (*types[0], rate, blockSize, why);

    if (plugin == nullptr)
        return cannotLoad (why.isNotEmpty() ? why : "it would not start");

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (channels));

    // The layout is settled before prepareToPlay, since JUCE processors take bus changes only
    // while not prepared.
    if (! plugin->setBusesLayout (layout))
        return cannotLoad ("it refuses " + juce::String (channels) + " channels");

    plugin->setRateAndBufferSizeDetails (rate, blockSize);
    plugin->prepareToPlay (rate, blockSize);
    plugin->setCurrentProgram (request.program);

    // An empty block carries the program's parameter reports back to the host before the knobs
    // go on top, so that no late report undoes them.
    juce::AudioBuffer<float> empty (channels, 0);
    juce::MidiBuffer midi;
    plugin->processBlock (empty, midi);

    applyKnobs (request, *plugin);
    return plugin;
}

} // namespace render
