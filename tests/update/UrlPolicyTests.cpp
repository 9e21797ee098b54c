/*
 * Checks two URL rules by table. urlAllowed takes a URL and a list of hosts and accepts https on
 * the default port or an explicit 443 when the host equals an entry. urlAllowedForManifest takes
 * no list and judges the manifest's address by its form. Both tables use the same row type, and
 * each row becomes a test of its own.
 */
#include "update/UpdateChecker.h"
#include "update/UrlPolicy.h"

#include <gtest/gtest.h>

using quorvane::update::UpdateChecker;
using quorvane::update::urlAllowed;

namespace
{
struct UrlCase
{
    const char* name;
    const char* url;
    bool allowed;

    // GoogleTest finds this by argument lookup and prints the row's name instead of the struct's
    // raw bytes.
    friend void PrintTo (const UrlCase& c, std::ostream* os) { *os << c.name; }
};

// Checked against the one listed host "dl.example.com".
const UrlCase urlCases[] = {
    { "hostWithPath", "https://dl.example.com/files/a.pkg", true },
    { "hostWithoutPath", "https://dl.example.com", true },
    { "hostInCapitals", "https://DL.EXAMPLE.COM/a.pkg", true },
    { "port443", "https://dl.example.com:443/a.pkg", true },
    { "query", "https://dl.example.com/a.pkg?x=1", true },
    { "fragment", "https://dl.example.com/a.pkg#top", true },
    { "queryRightAfterHost", "https://dl.example.com?x=1", true },
    { "plainHttp", "http://dl.example.com/a.pkg", false },
    { "capitalScheme", "HTTPS://dl.example.com/a.pkg", false },
    { "emptyPort", "https://dl.example.com:/a.pkg", false },
    { "port0443", "https://dl.example.com:0443/a.pkg", false },
    { "port8443", "https://dl.example.com:8443/a.pkg", false },
    { "portNotDigits", "https://dl.example.com:44a/a.pkg", false },
    { "userPart", "https://user@dl.example.com/a.pkg", false },
    { "userPartHidingHost", "https://dl.example.com@evil.com/a.pkg", false },
    { "backslash", "https://dl.example.com\\@evil.com/a.pkg", false },
    { "spaceInPath", "https://dl.example.com/a b.pkg", false },
    { "tabInPath", "https://dl.example.com/a\tb.pkg", false },
    { "lineFeedInQuery", "https://dl.example.com/a.pkg?x=\n1", false },
    { "carriageReturn", "https://dl.example.com/a\r.pkg", false },
    { "verticalTabInPath", "https://dl.example.com/a\v.pkg", false },
    { "formFeedInQuery", "https://dl.example.com/a.pkg?x=\f", false },
    { "startOfHeadingInPath", "https://dl.example.com/a\x01.pkg", false },
    { "unitSeparatorInPath", "https://dl.example.com/a\x1f.pkg", false },
    { "escapeInFragment", "https://dl.example.com/a.pkg#\x1b", false },
    { "deleteInPath", "https://dl.example.com/a\x7f.pkg", false },
    { "bangInPathIsFine", "https://dl.example.com/!a.pkg", true },
    { "tildeInPathIsFine", "https://dl.example.com/~a.pkg", true },
    { "percentInAuthority", "https://dl%2eexample.com/a.pkg", false },
    { "percentInPathIsFine", "https://dl.example.com/a%20b.pkg", true },
    { "emptyAuthority", "https:///a.pkg", false },
    { "onlyPort", "https://:443/a.pkg", false },
    { "unlistedHost", "https://cdn.example.com/a.pkg", false },
    { "listedHostAsSuffix", "https://evil-dl.example.com/a.pkg", false },
    { "listedHostAsPrefix", "https://dl.example.com.evil.com/a.pkg", false },
    { "schemeOnly", "https://", false },
    { "empty", "", false },
};

// The character rows mark the edges of what is refused: space (0x20) and delete (0x7f) are, while
// their neighbours "!" (0x21) and "~" (0x7e) pass. A percent sign is fine in the path but not in
// the host, so "dl%2eexample.com" is refused and not decoded into the listed name.
class UrlAllowed : public testing::TestWithParam<UrlCase>
{
};

TEST_P (UrlAllowed, FollowsThePolicy)
{
    const auto& c = GetParam();
    // The host must match as a whole: "evil-dl.example.com" ends with the listed name and
    // "dl.example.com.evil.com" begins with it, and both are refused.
    EXPECT_EQ (urlAllowed (c.url, juce::StringArray ("dl.example.com")), c.allowed) << c.url;
}

INSTANTIATE_TEST_SUITE_P (Cases, UrlAllowed, testing::ValuesIn (urlCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (UrlAllowedList, EntryWithCapitalsNeverMatches)
{
    // Capitals in the URL's host are folded before the comparison but those in the list are not,
    // so entries must be written in lower case. The next check shows that even an identical
    // spelling fails.
    EXPECT_FALSE (urlAllowed ("https://dl.example.com/a", juce::StringArray ("DL.example.com")));
    EXPECT_FALSE (urlAllowed ("https://DL.example.com/a", juce::StringArray ("DL.example.com")));
}

TEST (UrlAllowedList, AnyListedHostMatches)
{
    const juce::StringArray hosts { "a.example.com", "b.example.com" };
    EXPECT_TRUE (urlAllowed ("https://b.example.com/x", hosts));
    EXPECT_FALSE (urlAllowed ("https://c.example.com/x", hosts));
    // An empty list allows nothing. It does not mean that there is no restriction.
    EXPECT_FALSE (urlAllowed ("https://b.example.com/x", {}));
}

const UrlCase manifestCases[] = {
    { "plainHttpsWithPath", "https://updates.example.com/updates/manifest.json", true },
    { "hostInCapitals", "https://Updates.Example.com/updates/manifest.json", true },
    { "port443", "https://updates.example.com:443/updates/manifest.json", true },
    { "queryAfterPath", "https://updates.example.com/m.json?x=1", true },
    { "queryRightAfterHost", "https://updates.example.com?x=1", false },
    { "otherPort", "https://updates.example.com:8443/updates/manifest.json", false },
    { "plainHttp", "http://updates.example.com/updates/manifest.json", false },
    { "userPart", "https://me@updates.example.com/updates/manifest.json", false },
    { "emptyAuthority", "https:///updates/manifest.json", false },
};

class ManifestUrlAllowed : public testing::TestWithParam<UrlCase>
{
};

TEST_P (ManifestUrlAllowed, TrustsItsOwnHostOnly)
{
    const auto& c = GetParam();
    EXPECT_EQ (UpdateChecker::urlAllowedForManifest (c.url), c.allowed) << c.url;
}

INSTANTIATE_TEST_SUITE_P (Cases, ManifestUrlAllowed, testing::ValuesIn (manifestCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
