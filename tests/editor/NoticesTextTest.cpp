/*
 * Checks the embedded notices text byte for byte where its form matters: size, line ends, order of
 * sections and the licences it must carry. The fixture loads the resource into one string before
 * each test, and the tests then search that string. Exact sizes and counts are expected, so an
 * edit to the notices also needs new numbers here.
 */
#include "QorNoticesData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
struct NoticesText : ::testing::Test
{
    void SetUp() override
    {
        int size = 0;
        const char* data = QorNoticesData::getNamedResource ("THIRDPARTYNOTICES_txt", size);
        ASSERT_NE (data, nullptr);
        // The length is passed along, so a zero byte inside the data would end up in the string
        // and be caught by the ASCII check.
        text.assign (data, (size_t) size);
    }

    bool has (const std::string& part) const { return text.find (part) != std::string::npos; }

    std::string text;
};

TEST_F (NoticesText, TableHoldsTheOneFileWithLineFeeds)
{
    EXPECT_EQ (QorNoticesData::namedResourceListSize, 1);
    EXPECT_STREQ (QorNoticesData::getNamedResourceOriginalFilename ("THIRDPARTYNOTICES_txt"), "THIRD-PARTY-NOTICES.txt");
    EXPECT_EQ (QorNoticesData::getNamedResourceOriginalFilename (nullptr), nullptr);

    // The size starts at 9 so that the 0 expected below must have been written by the failed
    // lookup.
    int size = 9;
    EXPECT_EQ (QorNoticesData::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);

    EXPECT_EQ (text.size(), 25584u);
    EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), 542);
    EXPECT_EQ (std::count (text.begin(), text.end(), '\r'), 0);
    // The range leaves out zero and 127. Bytes above 127 fail whether char is signed, where they
    // are negative, or unsigned.
    EXPECT_TRUE (std::all_of (text.begin(), text.end(), [] (char c) { return c > 0 && c < 127; })) << "ASCII only";
}

TEST_F (NoticesText, OpensWithTitleIntroductionAndContents)
{
    EXPECT_EQ (text.substr (0, text.find ('\n')), "Hollerdyne third-party notices");
    EXPECT_TRUE (has ("includes the third-party software and fonts listed"));
    // A missing contents list gives npos, the largest size_t, and so fails this comparison as
    // well.
    EXPECT_LT (text.find ("Contents:"), text.find (std::string (78, '=')));
}

TEST_F (NoticesText, EachEntryHasItsRuledSection)
{
    const std::string rule (78, '=');
    const struct
    {
        const char* heading;
        const char* licence;
    } sections[] = {
        { "1. The Drive and TapeSlap effect ports", "MIT License" },
        { "2. libsodium", "ISC License" },
        { "3. JUCE", "GPL-3.0 / ISC License, and the licences of the libraries it carries" },
        { "4. DM Sans typeface", "SIL Open Font License 1.1" },
    };

    size_t last = 0;
    for (const auto& s : sections)
    {
        SCOPED_TRACE (s.heading);
        // The whole block is searched for at once, so the heading, the licence line indented by
        // three spaces and both rules must follow each other without a gap.
        const auto block = rule + "\n" + s.heading + "\n   " + s.licence + "\n" + rule + "\n";
        const auto at = text.find (block);
        ASSERT_NE (at, std::string::npos);
        EXPECT_GT (at, last) << "sections in the order of the contents";
        last = at;
    }
    // Four sections with two rules of 78 signs each make 624, so no equals sign may stand anywhere
    // else in the text.
    EXPECT_EQ (std::count (text.begin(), text.end(), '='), 8 * 78);
}

TEST_F (NoticesText, JuceSectionCarriesItsLibrariesAndTheFontLicenceIsComplete)
{
    // These two headings bound the JUCE section, and each library's licence has to start between
    // them.
    const auto juce = text.find ("3. JUCE\n"), fonts = text.find ("4. DM Sans typeface\n");

    for (const char* library : { "VST3 SDK", "libFLAC", "Ogg Vorbis", "zlib", "libpng", "libjpeg" })
    {
        SCOPED_TRACE (library);
        const auto at = text.find (std::string ("-- ") + library + " (included in JUCE) --\n");
        ASSERT_NE (at, std::string::npos);
        EXPECT_GT (at, juce);
        EXPECT_LT (at, fonts);
    }

    for (const char* part : { "Copyright 2014 The DM Sans Project Authors", "SIL OPEN FONT LICENSE Version 1.1 - 26 February 2007",
                              "PREAMBLE", "PERMISSION & CONDITIONS", "TERMINATION",
                              "OTHER DEALINGS IN THE FONT SOFTWARE.\n" })
        EXPECT_GT (text.find (part), fonts) << part;

    EXPECT_TRUE (has ("the authors of the original effects"));
    EXPECT_TRUE (has ("Frank Denis"));
    EXPECT_TRUE (has ("based in part on the work of the Independent JPEG Group"));
}
} // namespace
