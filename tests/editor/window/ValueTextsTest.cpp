// The window's level and frequency texts: rounding, signs, and where kilohertz take two decimals.
#include "editor/window/ValueTexts.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// The name is streamed only into the failure message; the text must match to the last character,
// unit and space included.
struct Case
{
    const char* name;
    double value;
    const char* text;
};

const Case kDbCases[] {
    { "positiveGetsPlus", 5.0, "+5.0 DB" },
    { "zeroHasNoSign", 0.0, "0.0 DB" },
    { "negativeHalfRoundsAway", -3.25, "-3.3 DB" },
    { "positiveHalfRoundsAway", 3.25, "+3.3 DB" },
    { "belowHalfStepRoundsToZero", 0.04, "0.0 DB" },
    { "topOfHonk", 8.0, "+8.0 DB" },
    { "deepCut", -24.0, "-24.0 DB" },
};

// At 999.6 the unit stays hertz although the digits round to 1000. From 2 kHz up to below 10 kHz,
// 2300.9 is 0.9 Hz off a hundred and keeps one decimal, while 2301.5 is 1.5 Hz off and takes two.
const Case kHzCases[] {
    { "plainHertz", 500.0, "500 HZ" },
    { "justBelowKiloRoundsUp", 999.6, "1000 HZ" },
    { "firstKilo", 1000.0, "1.0 KHZ" },
    { "kiloBelowTwoKeepsOneDecimal", 1260.0, "1.3 KHZ" },
    { "twoKilo", 2000.0, "2.0 KHZ" },
    { "offTheHundred", 2250.0, "2.25 KHZ" },
    { "withinOneHertzOfHundred", 2300.9, "2.3 KHZ" },
    { "justOverOneHertzOffHundred", 2301.5, "2.30 KHZ" },
    { "fourKilo", 4000.0, "4.0 KHZ" },
    { "tenKiloBackToOneDecimal", 10260.0, "10.3 KHZ" },
    { "twelveKilo", 12000.0, "12.0 KHZ" },
};

TEST (ValueTexts, Decibels)
{
    for (const auto& c : kDbCases)
        EXPECT_EQ (clx::db (c.value), juce::String (c.text)) << c.name;
}

TEST (ValueTexts, Hertz)
{
    for (const auto& c : kHzCases)
        EXPECT_EQ (clx::hz (c.value), juce::String (c.text)) << c.name;
}

TEST (ValueTexts, NotANumberIsTreatedAsBelowAKilohertz)
{
    // Comparisons with NaN are false, and only the unit is pinned here, not the digits.
    EXPECT_TRUE (clx::hz (std::numeric_limits<double>::quiet_NaN()).endsWith (" HZ"));
}
} // namespace
