/*
 * Checks the table of embedded files, through lookups by id and by file name, against a list of
 * expected names and sizes. The lookup of data by id compares hashes only, while the two lookups
 * that deal with file names need the exact text, and the tests hold both behaviours in place.
 * Adding, removing or changing an embedded file means updating the list here, in the same order as
 * the table.
 */
#include "BinaryData.h"
#include "editor/Theme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
struct SizeCase
{
    const char* id;
    const char* fileName;
    int size;
};

// The sizes of the files this build embeds.
const SizeCase kOurFiles[] = {
    { "DMSansRegular_ttf", "DMSans-Regular.ttf", 56344 },
    { "DMSansBold_ttf", "DMSans-Bold.ttf", 56268 },
    { "brayolalogo_svg", "brayola-logo.svg", 2178 },
    { "quorvanewordmarkwhite_png", "quorvane-wordmark-white.png", 10205 },
    { "scene1x_jpg", "scene@1x.jpg", 41039 },
    { "scene2x_jpg", "scene@2x.jpg", 114699 },
    { "rimglow1x_png", "rimglow@1x.png", 45802 },
    { "rimglow2x_png", "rimglow@2x.png", 110647 },
};

TEST (ResourceTable, EveryIdGivesItsFileNameAndSize)
{
    for (const auto& c : kOurFiles)
    {
        SCOPED_TRACE (c.id);
        // The size starts at a value that no file can have, so a lookup that leaves it unset is
        // noticed.
        int size = -1;
        const char* data = BinaryData::getNamedResource (c.id, size);
        ASSERT_NE (data, nullptr);
        EXPECT_EQ (size, c.size);
        // The zero byte lies just past the counted size, so it is not part of the file's content.
        EXPECT_EQ (data[size], 0) << "each resource is followed by one zero byte";
        ASSERT_NE (BinaryData::getNamedResourceOriginalFilename (c.id), nullptr);
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (c.id), c.fileName);

        int byName = -1;
        // Comparing pointers shows that the lookup by file name gives the same embedded bytes and
        // not a copy.
        EXPECT_EQ (clx::ui::resource (c.fileName, byName), data);
        EXPECT_EQ (byName, c.size);
    }
}

TEST (ResourceTable, TableListsTheIdsAndFileNamesInOrder)
{
    // The count must match before the loop, which would otherwise read past the end of a shorter
    // table.
    ASSERT_EQ (BinaryData::namedResourceListSize, (int) std::size (kOurFiles));

    for (int i = 0; i < (int) std::size (kOurFiles); ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], kOurFiles[i].id);
        EXPECT_STREQ (BinaryData::originalFilenames[i], kOurFiles[i].fileName);
    }
}

// Adds 1 to one byte and subtracts 31 from the next, which keeps 31 * h + c unchanged.
std::string sameHash (std::string id, size_t at, int nextDelta = -31)
{
    // For "DM" the bytes 68 and 77 become 69 and 46, and 31 * 68 + 77 = 31 * 69 + 46 = 2185. The
    // id needs a byte after position at, and that byte must be at least 31 or it would wrap round.
    id[at] = static_cast<char> (static_cast<unsigned char> (id[at]) + 1);
    id[at + 1] = static_cast<char> (static_cast<unsigned char> (id[at + 1]) + nextDelta);
    return id;
}

TEST (ResourceTable, LookupByIdComparesHashesNotText)
{
    struct Case
    {
        const char* name;
        std::string id;
        const char* foundId;
    };

    // The last two bytes go from 116 and 102 to 115 and 133, and 31 * 116 + 102 = 31 * 115 + 133 =
    // 3698. Read as a signed char, 133 would be -123 and the hash would differ.
    std::string highByte = "DMSansBold_ttf";
    highByte[12] = static_cast<char> ('t' - 1);
    highByte[13] = static_cast<char> (static_cast<unsigned char> ('f' + 31)); // a byte above 127

    const Case cases[] = {
        { "exact id", "DMSansBold_ttf", "DMSansBold_ttf" },
        { "other text, same hash", sameHash ("DMSansBold_ttf", 0), "DMSansBold_ttf" },
        { "bytes above 127 count unsigned", highByte, "DMSansBold_ttf" },
        { "unknown id", "DMSansBold_otf", nullptr },
        { "file name is not an id", "DMSans-Bold.ttf", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int size = 77;
        const char* data = BinaryData::getNamedResource (c.id.c_str(), size);

        if (c.foundId == nullptr)
        {
            EXPECT_EQ (data, nullptr);
            EXPECT_EQ (size, 0);
            continue;
        }

        // The data of the exact id is the reference, so a different text with the same hash must
        // return the very same pointer and size.
        int expectedSize = 0;
        EXPECT_EQ (data, BinaryData::getNamedResource (c.foundId, expectedSize));
        EXPECT_EQ (size, expectedSize);
    }
}

TEST (ResourceTable, NullAndEmptyIdsAreNotFound)
{
    // The cast gives both items of the list the same type, without which the loop's list would not
    // compile.
    for (const char* id : { (const char*) nullptr, "" })
    {
        SCOPED_TRACE (id == nullptr ? "null" : "empty");
        int size = 77;
        EXPECT_EQ (BinaryData::getNamedResource (id, size), nullptr);
        EXPECT_EQ (size, 0);
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (id), nullptr);
    }
}

TEST (ResourceTable, OriginalFileNameNeedsTheExactId)
{
    // The last id has the hash of a real one and would find its data by id, yet it must find no
    // file name because the text is compared here.
    const std::string ids[] = { "dmsansbold_ttf", "DMSansBold_tt", "DMSansBold_ttf ", sameHash ("DMSansBold_ttf", 0) };

    for (const auto& id : ids)
        EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (id.c_str()), nullptr) << id;
}

TEST (ResourceTable, LookupByFileNameIsExactAndCaseSensitive)
{
    // An id, a name without its extension and a change of case all have to miss.
    const char* names[] = { "dmsans-regular.ttf", "DMSans-Regular.TTF", "DMSansRegular_ttf", "DMSans-Regular", "", nullptr };

    for (const char* name : names)
    {
        SCOPED_TRACE (name == nullptr ? "null" : name);
        int size = 77;
        EXPECT_EQ (clx::ui::resource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }
}

TEST (ResourceTable, FontFilesAreTrueTypeWithSixteenTables)
{
    for (const char* fileName : { "DMSans-Regular.ttf", "DMSans-Bold.ttf" })
    {
        SCOPED_TRACE (fileName);
        int size = 0;
        const auto* data = reinterpret_cast<const unsigned char*> (clx::ui::resource (fileName, size));
        ASSERT_NE (data, nullptr);
        // The header of a TrueType file takes 12 bytes, so the reads below stay inside the data.
        ASSERT_GT (size, 12);
        // The length is given because the signature starts with a zero byte, which would end a
        // string comparison at once.
        EXPECT_EQ (std::memcmp (data, "\x00\x01\x00\x00", 4), 0);
        // The number of tables is stored with its high byte first, so the bytes 0 and 16 give 16.
        EXPECT_EQ ((data[4] << 8) | data[5], 16);
    }
}
} // namespace
