/*
 * Defines the plug-in's parameters from one table of continuous controls plus a separate bypass
 * switch, and turns values into text. The layout and the id list both walk that table, so its
 * order is a shared contract: the processor indexes its raw value pointers by it, and saved A/B
 * values are stored as bare numbers in it. Moving a row would therefore read saved values into the
 * wrong controls.
 */
#include "processor/Parameters.h"

#include <cmath>

namespace clx::params
{

namespace
{

bool isDecibelId (const juce::String& id)
{
    return id == "honk" || id == "input" || id == "output";
}

juce::String decibelText (float value)
{
    // The sign is tested after rounding, so 0.04 shows as "0.0 dB" rather than "+0.0 dB", while
    // 2.26 shows as "+2.3 dB".
    const float r = std::round (value * 10.0f) / 10.0f;
    return juce::String (r > 0.0f ? "+" : "") + juce::String (r, 1) + " dB";
}

juce::String percentText (float value)
{
    // In the default rounding mode halves go to the even number: 12.5 gives "12 %" and 13.5 gives
    // "14 %".
    return juce::String ((juce::int64) std::nearbyint ((double) value)) + " %";
}

float parseHostText (const juce::String& text)
{
    // Drops units and spaces first, so "+6.0 dB" reads as 6; text without a digit reads as 0.
    return text.retainCharacters ("-+.0123456789").getFloatValue();
}

std::unique_ptr<juce::AudioParameterFloat> makeFloat (const Spec& row)
{
    const juce::String id (row.id);
    const float interval = isDecibelId (id) ? 0.01f : 0.1f;

    // The text function holds its own copy of the id, since it outlives this call.
    auto attributes = juce::AudioParameterFloatAttributes()
                          .withLabel (row.unit)
                          .withStringFromValueFunction ([id] (float value, int) { return format (id, value); })
                          .withValueFromStringFunction ([] (const juce::String& text) { return parseHostText (text); });

    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 },
                                                        row.name,
                                                        juce::NormalisableRange<float> (row.min, row.max, interval, 1.0f, false),
                                                        row.def,
                                                        attributes);
}

std::unique_ptr<juce::AudioParameterBool> makeBypass()
{
    auto attributes = juce::AudioParameterBoolAttributes()
                          .withStringFromValueFunction ([] (bool on, int) { return juce::String (on ? "Bypassed" : "Engaged"); });

    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypass", 1 }, "Bypass", false, attributes);
}

} // namespace

const std::vector<Spec>& specs()
{
    static const std::vector<Spec> table {
        { "horn", "HORN", 0.0f, 100.0f, 50.0f, "%",
          "The horn's band: a wide PA at 0 %, a cheap bullhorn at 50 %, a narrow wartime loudspeaker at 100 %." },
        { "honk", "HONK", 0.0f, 8.0f, 5.0f, "dB",
          "The horn's nasal peak, around 2 kHz. 3 to 4 dB is subtle, 6 to 8 dB is heavy." },
        { "drive", "DRIVE", 0.0f, 100.0f, 45.0f, "%",
          "How hard the voice is pushed into the speaker's soft clip, after a 4:1 squash." },
        { "feedback", "FEEDBACK", 0.0f, 100.0f, 10.0f, "%",
          "A slap echo off the walls. Above about 50 % it rings and squeals like a real PA." },
        { "mix", "MIX", 0.0f, 100.0f, 100.0f, "%",
          "The megaphone against the dry voice." },
        { "input", "INPUT", -24.0f, 24.0f, 0.0f, "dB",
          "Level into the megaphone: more input drives it harder." },
        { "output", "OUTPUT", -24.0f, 24.0f, 0.0f, "dB",
          "Level out of the plug-in." },
    };
    return table;
}

const Spec& spec (const juce::String& id)
{
    for (const auto& row : specs())
        if (id == row.id)
            return row;

    // An unknown id, and "bypass" too, gets the first row, so callers must check ids before they
    // rely on the range.
    return specs().front();
}

juce::StringArray allIds()
{
    juce::StringArray ids;

    for (const auto& row : specs())
        ids.add (row.id);

    // Bypass has no row and goes last, so the index of each other id stays equal to its table
    // position.
    ids.add ("bypass");
    return ids;
}

juce::String format (const juce::String& id, float value)
{
    if (isDecibelId (id))
        return decibelText (value);

    if (id == "bypass")
        return value >= 0.5f ? "Bypassed" : "Engaged";

    return percentText (value);
}

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& row : specs())
        layout.add (makeFloat (row));

    layout.add (makeBypass());
    return layout;
}

} // namespace clx::params
