/*
 * Checks the parameter table in clx::params and the live parameters built from it: how a value
 * turns into text, how an id finds its row, which range and default each parameter gets, and how
 * text from a host turns back into a value. The text and table tests call clx::params directly,
 * while the layout tests go through a ParameterHost. Larger tests keep their cases in a table
 * walked by one loop, and the case name or id is streamed into the message so that a failure names
 * its row.
 */
#include "support/ParameterHost.h"
#include "processor/Parameters.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct TextCase
{
    const char* name;
    const char* id;
    // In plain units, such as 45 for 45 %, not the 0 to 1 form that hosts exchange.
    float value;
    const char* text;
};

TEST (ParameterTexts, FollowTheRoundingRulesOfEachKind)
{
    // Two rounding rules meet here. The dB texts keep one decimal and move a half step away from
    // zero, so -0.25 gives -0.3. The percent texts are whole numbers with ties going to even, so
    // 50.5 gives 50 and 51.5 gives 52. A minus survives rounding, as in -0.0 for -0.04, but a plus
    // needs a rounded result above zero, so 0.04 prints as 0.0.
    const TextCase cases[] = {
        { "dB rounds down below the half step", "output", 0.04f, "0.0 dB" },
        { "dB rounds the half step away from zero", "output", 0.05f, "+0.1 dB" },
        { "dB keeps the sign of negative zero", "output", -0.04f, "-0.0 dB" },
        { "dB plus sign only above zero", "honk", 4.96f, "+5.0 dB" },
        { "dB zero has no sign", "input", 0.0f, "0.0 dB" },
        { "dB negative carries its minus", "input", -3.14f, "-3.1 dB" },
        { "dB negative half step away from zero", "input", -0.25f, "-0.3 dB" },
        { "percent tie goes to even below", "horn", 50.5f, "50 %" },
        { "percent tie goes to even above", "horn", 51.5f, "52 %" },
        { "percent rounds up near the top", "mix", 99.96f, "100 %" },
        { "percent whole value", "drive", 45.0f, "45 %" },
        { "percent for an unknown id", "nosuch", 3.7f, "4 %" },
        { "bypass at the threshold", "bypass", 0.5f, "Bypassed" },
        { "bypass below the threshold", "bypass", 0.49f, "Engaged" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (clx::params::format (c.id, c.value), juce::String (c.text)) << c.name;
}

TEST (ParameterTable, LookupIsExactAndFallsBackToTheFirstRow)
{
    EXPECT_STREQ (clx::params::spec ("drive").id, "drive");
    EXPECT_STREQ (clx::params::spec ("output").id, "output");
    // A missing id yields the first row, horn, so a misspelled id raises no error at the call.
    // "Drive" shows that case counts: a match that ignored case would return the drive row.
    EXPECT_STREQ (clx::params::spec ("nosuch").id, "horn");
    EXPECT_STREQ (clx::params::spec ("Horn").id, "horn");
    EXPECT_STREQ (clx::params::spec ("Drive").id, "horn");
}

TEST (ParameterTable, IdsComeInTheFixedOrderWithBypassLast)
{
    const auto ids = clx::params::allIds();
    const juce::StringArray expected { "horn", "honk", "drive", "feedback", "mix", "input", "output", "bypass" };
    EXPECT_EQ (ids, expected);

    // The table has seven rows while allIds() gives eight ids, because bypass has no row. Code
    // that walks specs() therefore leaves bypass alone.
    ASSERT_EQ (clx::params::specs().size(), 7u);
    for (const auto& row : clx::params::specs())
    {
        EXPECT_STRNE (row.id, "bypass");
        EXPECT_TRUE (juce::String (row.help).endsWithChar ('.')) << row.id;
    }
}

struct RangeCase
{
    const char* id;
    const char* name;
    float min, max, def, interval;
    const char* label;
};

TEST (ParameterLayout, BuildsEveryFloatWithItsRangeIntervalDefaultAndLabel)
{
    const RangeCase cases[] = {
        { "horn", "HORN", 0.0f, 100.0f, 50.0f, 0.1f, "%" },
        { "honk", "HONK", 0.0f, 8.0f, 5.0f, 0.01f, "dB" },
        { "drive", "DRIVE", 0.0f, 100.0f, 45.0f, 0.1f, "%" },
        { "feedback", "FEEDBACK", 0.0f, 100.0f, 10.0f, 0.1f, "%" },
        { "mix", "MIX", 0.0f, 100.0f, 100.0f, 0.1f, "%" },
        { "input", "INPUT", -24.0f, 24.0f, 0.0f, 0.01f, "dB" },
        { "output", "OUTPUT", -24.0f, 24.0f, 0.0f, 0.01f, "dB" },
    };

    ParameterHost host;
    const auto& all = host.getParameters();
    // The indexes below depend on the order: 0 to 6 are the floats in table order and 7 is bypass.
    // The assertion ends the test before a shorter list could be read past its end.
    ASSERT_EQ (all.size(), 8);

    for (int i = 0; i < 7; ++i)
    {
        const auto& c = cases[i];
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (all[i]);
        ASSERT_NE (p, nullptr) << c.id;
        EXPECT_EQ (p->getParameterID(), juce::String (c.id));
        EXPECT_EQ (p->getName (100), juce::String (c.name)) << c.id;
        EXPECT_EQ (p->range.start, c.min) << c.id;
        EXPECT_EQ (p->range.end, c.max) << c.id;
        EXPECT_EQ (p->range.interval, c.interval) << c.id;
        EXPECT_EQ (p->range.skew, 1.0f) << c.id;
        EXPECT_EQ (p->get(), c.def) << c.id;
        // AudioParameterFloat declares getDefaultValue() private, so the call goes through the
        // base class. It returns the 0 to 1 form, which is 0.5 for an input default of 0 dB
        // between -24 and 24, and must be converted back before comparing.
        EXPECT_EQ (p->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (p)->getDefaultValue()), c.def) << c.id;
        EXPECT_EQ (p->getLabel(), juce::String (c.label)) << c.id;
        EXPECT_TRUE (p->isAutomatable()) << c.id;
        EXPECT_EQ (p->getCurrentValueAsText(), clx::params::format (c.id, c.def)) << c.id;
    }

    auto* bypass = dynamic_cast<juce::AudioParameterBool*> (all[7]);
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getParameterID(), "bypass");
    EXPECT_EQ (bypass->getName (100), "Bypass");
    EXPECT_FALSE (bypass->get());
    EXPECT_EQ (bypass->getLabel(), "");
    auto* asParameter = static_cast<juce::AudioProcessorParameter*> (bypass);
    EXPECT_EQ (asParameter->getText (1.0f, 100), "Bypassed");
    EXPECT_EQ (asParameter->getText (0.0f, 100), "Engaged");
    EXPECT_EQ (asParameter->getDefaultValue(), 0.0f);
}

struct ParseCase
{
    const char* name;
    const char* id;
    const char* text;
    float plain;
};

TEST (ParameterLayout, ParsesHostTextFromItsNumberCharactersOnly)
{
    // Characters outside a plain number are dropped before the rest is read, so "1e3" becomes 13
    // and not 1000, and a text without digits reads as 0. The number is then limited, as -30
    // becomes -24 for input, and snapped, as 33.333 becomes 33.3 on horn's interval of 0.1.
    const ParseCase cases[] = {
        { "signed dB", "honk", "+3.5 dB", 3.5f },
        { "percent", "mix", "50 %", 50.0f },
        { "limited to the range", "input", "-30 dB", -24.0f },
        { "exponent letter dropped", "horn", "1e3", 13.0f },
        { "no digits reads zero", "drive", "loud", 0.0f },
        { "no digits then limited", "output", "quiet", 0.0f },
        { "snapped to the interval", "horn", "33.333", 33.3f },
    };

    ParameterHost host;

    for (const auto& c : cases)
    {
        auto& p = host.param (c.id);
        // The value passes through the 0 to 1 form and back, which can change the last digits of a
        // float, so the comparison allows a small difference.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.text)), c.plain, 1.0e-4f) << c.name;
    }
}

} // namespace
