/*
 * Checks how version texts are parsed, printed and ordered. Parsing trims outer blanks, takes one
 * optional v or V and then one to four dot-separated numbers of at most six digits. Printing drops
 * leading zeros but keeps the number of parts, so "1.0" and "1.0.0" print differently and yet
 * compare as equal.
 */
#include "update/Version.h"

#include <gtest/gtest.h>

using quorvane::update::Version;

namespace
{
struct ParseCase
{
    const char* name;
    const char* text;
    const char* printed; // nullptr: not a version

    friend void PrintTo (const ParseCase& c, std::ostream* os) { *os << c.name; }
};

const ParseCase parseCases[] = {
    { "plain", "1.0.0", "1.0.0" },
    { "capitalV", "V3", "3" },
    { "lowerV", "v2.5", "2.5" },
    { "spacesAround", "  2.10 \t", "2.10" },
    { "leadingZerosDropped", "000000.1", "0.1" },
    { "zerosInsideParts", "01.002", "1.2" },
    { "shortFormKept", "1.0", "1.0" },
    { "fourParts", "1.2.3.4", "1.2.3.4" },
    { "sixDigitPart", "999999.0", "999999.0" },
    { "fiveParts", "1.2.3.4.5", nullptr },
    { "sevenDigitPart", "1.1234567", nullptr },
    { "twoDotsInARow", "1..2", nullptr },
    { "leadingDot", ".1", nullptr },
    { "trailingDot", "1.", nullptr },
    { "suffix", "1.0-beta", nullptr },
    { "loneV", "v", nullptr },
    { "spaceAfterV", "v 1.0", nullptr },
    { "twoVs", "vv1", nullptr },
    { "empty", "", nullptr },
    { "onlySpaces", "   ", nullptr },
    { "negative", "-1", nullptr },
    { "innerSpace", "1. 2", nullptr },
};

class VersionParse : public testing::TestWithParam<ParseCase>
{
};

TEST_P (VersionParse, ParsesAndPrintsNormalised)
{
    const auto& c = GetParam();
    const auto parsed = Version::parse (c.text);

    if (c.printed == nullptr)
    {
        // The message is evaluated only when the check fails, which is when a value exists to be
        // printed.
        EXPECT_FALSE (parsed.has_value()) << parsed->toString();
        return;
    }

    ASSERT_TRUE (parsed.has_value());
    EXPECT_EQ (parsed->toString(), juce::String (c.printed));
}

INSTANTIATE_TEST_SUITE_P (Cases, VersionParse, testing::ValuesIn (parseCases),
                          [] (const auto& info) { return std::string (info.param.name); });

struct CompareCase
{
    const char* name;
    const char* a;
    const char* b;
    // The exact result of a->compare (b), not just its sign: -1, 0 or 1.
    int expected;

    friend void PrintTo (const CompareCase& c, std::ostream* os) { *os << c.name; }
};

const CompareCase compareCases[] = {
    { "shorterEqualsPaddedWithZero", "1.0", "1.0.0", 0 },
    { "patchHigher", "1.0.1", "1.0", 1 },
    { "majorLower", "0.9", "1", -1 },
    { "numericNotTextual", "1.10", "1.9", 1 },
    { "firstPartDecides", "2", "1.999999.999999.999999", 1 },
    { "identical", "3.2.1", "3.2.1", 0 },
    { "laterPartLower", "1.2.3", "1.2.4", -1 },
};

// "2" against "1.999999.999999.999999" shows that the first differing part decides, however large
// the later ones are. "1.10" beats "1.9" because parts compare as numbers, where text order would
// put it lower.
class VersionCompare : public testing::TestWithParam<CompareCase>
{
};

TEST_P (VersionCompare, OrdersByPartsWithMissingAsZero)
{
    const auto& c = GetParam();
    const auto a = Version::parse (c.a);
    const auto b = Version::parse (c.b);
    ASSERT_TRUE (a && b);
    EXPECT_EQ (a->compare (*b), c.expected);
    // Swapping the sides must flip the sign, so each row tests both directions.
    EXPECT_EQ (b->compare (*a), -c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, VersionCompare, testing::ValuesIn (compareCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (VersionEmpty, PrintsNothingAndComparesAsZero)
{
    // A default version has no parts. It prints as an empty string, which parse would refuse, but
    // compares like 0.0.
    const Version empty;
    EXPECT_EQ (empty.toString(), juce::String());
    EXPECT_EQ (empty.compare (*Version::parse ("0.0")), 0);
    EXPECT_EQ (empty.compare (*Version::parse ("0.1")), -1);
}
} // namespace
