/*
 * Runs one table of byte strings through isStrictUtf8 and strictUtf8Text and requires the same
 * verdict from both. Many rows sit right beside a limit: c2 80 decodes to U+0080 and is accepted,
 * while c1 bf decodes to U+007F, which fits in one byte, so it is refused as overlong. Each row
 * becomes its own named test.
 */
#include "update/StrictUtf8.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace std::string_view_literals;
using quorvane::update::isStrictUtf8;
using quorvane::update::strictUtf8Text;

namespace
{
struct Utf8Case
{
    // Doubles as the test's suffix, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    // A view with its own length, because some rows contain NUL: the bad byte in "a\0\xff" would
    // be lost if the length came from strlen.
    std::string_view bytes;
    bool valid;

    friend void PrintTo (const Utf8Case& c, std::ostream* os) { *os << c.name; }
};

const Utf8Case utf8Cases[] = {
    { "empty", ""sv, true },
    { "ascii", "{\"a\":1}"sv, true },
    { "nulIsACodePoint", "a\0b"sv, true },
    { "lowestTwoByte", "\xc2\x80"sv, true },
    { "highestTwoByte", "\xdf\xbf"sv, true },
    { "lowestThreeByte", "\xe0\xa0\x80"sv, true },
    { "justBelowSurrogates", "\xed\x9f\xbf"sv, true },
    { "justAboveSurrogates", "\xee\x80\x80"sv, true },
    { "byteOrderMark", "\xef\xbb\xbf"sv, true },
    { "lowestFourByte", "\xf0\x90\x80\x80"sv, true },
    { "highestCodePoint", "\xf4\x8f\xbf\xbf"sv, true },
    { "overlongSlash", "\xc0\xaf"sv, false },
    { "overlongTwoByte", "\xc1\xbf"sv, false },
    { "overlongThreeByte", "\xe0\x9f\xbf"sv, false },
    { "overlongFourByte", "\xf0\x8f\xbf\xbf"sv, false },
    { "firstSurrogate", "\xed\xa0\x80"sv, false },
    { "lastSurrogate", "\xed\xbf\xbf"sv, false },
    { "aboveHighestCodePoint", "\xf4\x90\x80\x80"sv, false },
    { "leadByteF5", "\xf5\x80\x80\x80"sv, false },
    { "leadByteFF", "\xff"sv, false },
    { "loneContinuation", "a\x80"sv, false },
    { "truncatedAtTheEnd", "a\xe2\x82"sv, false },
    { "missingContinuation", "\xe2\x28\xa1"sv, false },
    { "invalidAfterNul", "a\0\xff"sv, false },
};

class StrictUtf8 : public testing::TestWithParam<Utf8Case>
{
};

TEST_P (StrictUtf8, AcceptsOnlyShortestFormsOfScalarValues)
{
    const auto& c = GetParam();
    const juce::MemoryBlock bytes (c.bytes.data(), c.bytes.size());
    EXPECT_EQ (isStrictUtf8 (c.bytes.data(), c.bytes.size()), c.valid);

    const auto text = strictUtf8Text (bytes);
    ASSERT_EQ (text.has_value(), c.valid);

    // The expected text is JUCE's own conversion of the same block. A refused input has no text to
    // compare.
    if (text)
        EXPECT_EQ (*text, bytes.toString());
}

INSTANTIATE_TEST_SUITE_P (Cases, StrictUtf8, testing::ValuesIn (utf8Cases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
