/*
 * Holds the factory presets and writes a preset, or the defaults, into the parameters. A preset
 * lists just the values that differ from the parameter table's defaults and apply fills in the
 * rest, so the result does not depend on earlier settings. Bypass has no table row and is left
 * alone.
 */
#include "processor/Presets.h"

#include "processor/Parameters.h"

namespace clx::presets
{

const std::vector<Preset>& all()
{
    // The position in this list is the program number that hosts see and saved states store, so
    // moving an entry changes what they refer to. The first entry must stay empty, because the
    // processor uses index 0 for the plain defaults.
    static const std::vector<Preset> presets {
        { "Cheap Bullhorn", "Bullhorn", {} },
        { "Bullhorn Pushed", "Bullhorn", { { "horn", 59.0f }, { "honk", 7.0f }, { "drive", 63.0f }, { "output", 0.3f } } },
        { "Subtle Bullhorn", "Bullhorn", { { "honk", 3.5f }, { "drive", 36.0f }, { "output", 1.2f } } },
        { "Heavy Honk", "Bullhorn", { { "honk", 8.0f }, { "output", -0.6f } } },
        { "PA Horn", "PA and Loudspeaker", { { "horn", 0.0f }, { "honk", 4.0f }, { "output", -0.6f } } },
        { "Wartime Loudspeaker", "PA and Loudspeaker", { { "horn", 100.0f }, { "honk", 3.0f }, { "output", 1.5f } } },
        { "Stadium PA", "PA and Loudspeaker", { { "horn", 0.0f }, { "honk", 4.0f }, { "feedback", 35.0f }, { "output", -2.2f } } },
        { "Light Crunch", "Drive", { { "drive", 36.0f }, { "output", 0.9f } } },
        { "Hot Crunch", "Drive", { { "drive", 63.0f }, { "output", 0.5f } } },
        { "Band Pass Twice", "Drive", { { "horn", 0.0f }, { "honk", 0.0f }, { "drive", 54.0f }, { "output", 0.6f } } },
        { "Short Slap", "Echo and Squeal", { { "feedback", 25.0f }, { "output", -1.2f } } },
        { "Ringing Slap", "Echo and Squeal", { { "feedback", 45.0f }, { "output", -3.1f } } },
        { "Feedback Squeal", "Echo and Squeal", { { "feedback", 70.0f }, { "output", -5.7f } } },
        { "Honk and Echo", "Character", { { "honk", 6.0f }, { "feedback", 25.0f }, { "output", -1.5f } } },
        { "Tin Bucket", "Character", { { "honk", 8.0f }, { "drive", 0.0f }, { "feedback", 0.0f }, { "output", 2.1f } } },
        { "Cupped Hands", "Character", { { "horn", 0.0f }, { "honk", 3.5f }, { "drive", 0.0f }, { "feedback", 0.0f }, { "output", 2.5f } } },
    };
    return presets;
}

juce::StringArray categories()
{
    // Each name comes out once, in the order in which the categories first appear.
    juce::StringArray names;

    for (const auto& preset : all())
        names.addIfNotAlreadyThere (preset.category, false);

    return names;
}

void resetToDefaults (juce::AudioProcessorValueTreeState& state)
{
    for (const auto& row : params::specs())
        if (auto* parameter = state.getParameter (row.id))
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void apply (const Preset& preset, juce::AudioProcessorValueTreeState& state)
{
    for (const auto& row : params::specs())
    {
        auto* parameter = state.getParameter (row.id);

        if (parameter == nullptr)
            continue;

        const auto stored = preset.values.find (row.id);
        // For example, "Heavy Honk" gives honk 8 and output -0.6, while horn falls back to its
        // default of 50.
        const float plain = stored != preset.values.end() ? stored->second : row.def;
        // The host call takes normalised values: an output of -0.6 dB becomes (-0.6 + 24) / 48 =
        // 0.4875.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }
}

} // namespace clx::presets
