/*
 * Compares the factory presets with a second, hand-written table of expected values, and checks
 * the category list and the reset to defaults. Each apply or reset runs on a ParameterHost whose
 * values are read back in plain units. Where leftovers could hide a missing write, disturb() first
 * moves every parameter away from the expected values. Bypass belongs to no preset and has to keep
 * its state throughout.
 */
#include "support/ParameterHost.h"
#include "processor/Presets.h"

#include <gtest/gtest.h>

namespace
{

struct PresetCase
{
    const char* name;
    const char* category;
    float horn, honk, drive, feedback, mix, input, output;
};

// Every row spells out all seven values, even those the preset itself does not store. The order
// must match clx::presets::all(), since rows are paired by index.
const PresetCase kPresets[] = {
    { "Cheap Bullhorn", "Bullhorn", 50, 5, 45, 10, 100, 0, 0 },
    { "Bullhorn Pushed", "Bullhorn", 59, 7, 63, 10, 100, 0, 0.3f },
    { "Subtle Bullhorn", "Bullhorn", 50, 3.5f, 36, 10, 100, 0, 1.2f },
    { "Heavy Honk", "Bullhorn", 50, 8, 45, 10, 100, 0, -0.6f },
    { "PA Horn", "PA and Loudspeaker", 0, 4, 45, 10, 100, 0, -0.6f },
    { "Wartime Loudspeaker", "PA and Loudspeaker", 100, 3, 45, 10, 100, 0, 1.5f },
    { "Stadium PA", "PA and Loudspeaker", 0, 4, 45, 35, 100, 0, -2.2f },
    { "Light Crunch", "Drive", 50, 5, 36, 10, 100, 0, 0.9f },
    { "Hot Crunch", "Drive", 50, 5, 63, 10, 100, 0, 0.5f },
    { "Band Pass Twice", "Drive", 0, 0, 54, 10, 100, 0, 0.6f },
    { "Short Slap", "Echo and Squeal", 50, 5, 45, 25, 100, 0, -1.2f },
    { "Ringing Slap", "Echo and Squeal", 50, 5, 45, 45, 100, 0, -3.1f },
    { "Feedback Squeal", "Echo and Squeal", 50, 5, 45, 70, 100, 0, -5.7f },
    { "Honk and Echo", "Character", 50, 6, 45, 25, 100, 0, -1.5f },
    { "Tin Bucket", "Character", 50, 8, 0, 0, 100, 0, 2.1f },
    { "Cupped Hands", "Character", 0, 3.5f, 0, 0, 100, 0, 2.5f },
};

void disturb (ParameterHost& host)
{
    // The value is in the 0 to 1 form, so 0.123 means 12.3 for horn and about -18.1 dB for input.
    // No preset or default uses these, so a parameter that was never written stands out.
    for (const char* id : { "horn", "honk", "drive", "feedback", "mix", "input", "output" })
        host.param (id).setValueNotifyingHost (0.123f);
    host.param ("bypass").setValueNotifyingHost (1.0f);
}

TEST (FactoryPresets, ApplyingEachSetsEveryTableValueAndLeavesBypass)
{
    const auto& presets = clx::presets::all();
    ASSERT_EQ (presets.size(), std::size (kPresets));
    // The first preset stores nothing and still has to give 50, 5, 45, 10, 100, 0 and 0. Applying
    // a preset therefore means defaults first and stored values on top, also for mix and input,
    // which no preset stores.
    EXPECT_TRUE (presets.front().values.empty());

    for (size_t i = 0; i < presets.size(); ++i)
    {
        const auto& c = kPresets[i];
        EXPECT_STREQ (presets[i].name, c.name) << i;
        EXPECT_STREQ (presets[i].category, c.category) << c.name;
        EXPECT_EQ (presets[i].values.count ("mix") + presets[i].values.count ("input") + presets[i].values.count ("bypass"), 0u) << c.name;

        ParameterHost host;
        disturb (host);
        clx::presets::apply (presets[i], host.apvts);

        const float expected[] = { c.horn, c.honk, c.drive, c.feedback, c.mix, c.input, c.output };
        const char* ids[] = { "horn", "honk", "drive", "feedback", "mix", "input", "output" };
        for (int p = 0; p < 7; ++p)
            EXPECT_NEAR (host.plain (ids[p]), expected[p], 1.0e-4f) << c.name << " " << ids[p];

        EXPECT_EQ (host.plain ("bypass"), 1.0f) << c.name;
    }
}

TEST (FactoryPresets, CategoriesAreTheFiveDistinctOnesInFirstAppearanceOrder)
{
    const juce::StringArray expected { "Bullhorn", "PA and Loudspeaker", "Drive", "Echo and Squeal", "Character" };
    EXPECT_EQ (clx::presets::categories(), expected);
}

TEST (FactoryPresets, UnknownIdsAreIgnoredAndValuesAreLimitedToTheRange)
{
    ParameterHost host;
    // The unknown id is skipped without stopping the ids around it. Horn at 200 ends at 100 and
    // output at -99 ends at -24, while honk, which is not listed, stands at its default of 5.
    const clx::presets::Preset odd { "", "", { { "nosuch", 3.0f }, { "horn", 200.0f }, { "output", -99.0f } } };
    clx::presets::apply (odd, host.apvts);

    EXPECT_EQ (host.plain ("horn"), 100.0f);
    EXPECT_EQ (host.plain ("output"), -24.0f);
    EXPECT_EQ (host.plain ("honk"), 5.0f);
}

TEST (FactoryPresets, ResetSetsEveryTableDefaultAndLeavesBypass)
{
    ParameterHost host;
    disturb (host);
    clx::presets::resetToDefaults (host.apvts);

    // The loop walks the table itself, so a new row is covered without a change here. Bypass has
    // no row and is checked separately.
    for (const auto& row : clx::params::specs())
        EXPECT_EQ (host.plain (row.id), row.def) << row.id;

    EXPECT_EQ (host.plain ("bypass"), 1.0f);
}

} // namespace
