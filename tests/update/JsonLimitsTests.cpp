/*
 * Runs one table of JSON texts through the screen jsonWithinLimits and the parser parseLimitedJson
 * and expects the two to agree: a text the screen refuses has to parse to a void var, and a text
 * it accepts has to parse to something else. The helpers build inputs that are awkward to write as
 * literals, such as deep nesting, broken UTF-8 and an embedded NUL.
 */
#include "update/JsonLimits.h"

#include <gtest/gtest.h>

using quorvane::update::jsonWithinLimits;
using quorvane::update::parseLimitedJson;

namespace
{
struct LimitCase
{
    const char* name;
    juce::String text;
    bool within;

    friend void PrintTo (const LimitCase& c, std::ostream* os) { *os << c.name; }
};

juce::String nested (int depth)
{
    return juce::String::repeatedString ("[", depth) + juce::String::repeatedString ("]", depth);
}

juce::String invalidUtf8()
{
    // 0xc3 opens a two-byte character, but a quote follows where the continuation byte belongs.
    const char bytes[] = "{\"a\":\"\xc3\"}";
    return juce::MemoryBlock (bytes, sizeof (bytes) - 1).toString();
}

juce::String withNulAfter (const char* start)
{
    juce::MemoryBlock bytes (start, std::strlen (start));
    // The split literal keeps \0 from taking in the digits 1 and 2 as an octal escape. The 25
    // bytes are the NUL, 23 digits and the bracket.
    bytes.append ("\0" "12345678901234567890123]", 25);
    return bytes.toString();
}

// Pairs sit on both sides of a limit: depth 64 passes and 65 fails, 18 digits pass and 19 fail, 9
// exponent digits pass and 10 fail. In singleQuotesAreStringsToo, a double quote wrongly taken as
// a string start would hide the long exponent.
const LimitCase limitCases[] = {
    { "depth64", nested (64), true },
    { "depth65", nested (65), false },
    { "objectsCountToo", juce::String::repeatedString ("{\"a\":", 65) + "1" + juce::String::repeatedString ("}", 65), false },
    { "bracketsInStringsDoNotCount", "[\"" + juce::String::repeatedString ("[{", 100) + "\"]", true },
    { "escapedQuoteStaysInString", "[\"\\\"" + juce::String::repeatedString ("[", 100) + "\"]", true },
    { "integer18Digits", "[123456789012345678]", true },
    { "integer19Digits", "[1234567890123456789]", false },
    { "negativeInteger19Digits", "[-1234567890123456789]", false },
    { "fraction19Digits", "[1.1234567890123456789]", false },
    { "exponent9Digits", "[1e123456789]", true },
    { "exponent10Digits", "[1e1234567890]", false },
    { "signedExponent10Digits", "[1E-1234567890]", false },
    { "longDigitsInStringsAreText", "[\"12345678901234567890123456789\"]", true },
    { "singleQuotesAreStringsToo", "['\"',1e1234567890]", false },
    { "longDigitsInSingleQuotesAreText", "['12345678901234567890123456789']", true },
    { "minusAtTheEnd", "[-", false },
    { "minusBeforeLetter", "[-x]", false },
    { "minusBeforeEmbeddedNul", withNulAfter ("[-"), false },
    { "minusSpaceDigit", "[- 5]", true },
    { "negativeExponent", "[1e-5]", true },
    { "minusInStringIsText", "[\"-\"]", true },
    { "invalidUtf8", invalidUtf8(), false },
    { "overlongUtf8", juce::String (juce::CharPointer_UTF8 ("[\"\xc0\xaf\"]")), false },
    { "validMultiByteUtf8", juce::String (juce::CharPointer_UTF8 ("[\"caf\xc3\xa9 \xe2\x82\xac\"]")), true },
};

class JsonLimits : public testing::TestWithParam<LimitCase>
{
};

TEST_P (JsonLimits, ScreensTextBeforeParsing)
{
    const auto& c = GetParam();
    EXPECT_EQ (jsonWithinLimits (c.text), c.within);
    EXPECT_EQ (parseLimitedJson (c.text).isVoid(), ! c.within);
}

INSTANTIATE_TEST_SUITE_P (Cases, JsonLimits, testing::ValuesIn (limitCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
