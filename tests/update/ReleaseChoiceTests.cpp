/*
 * Checks how evaluate picks a verdict from a manifest, the running version, the platform and the
 * system version, and how a system version is read out of an operating system name. Manifests are
 * built directly as structs, so no signing or parsing of lists is involved. The choice cases share
 * a manifest with one product and one platform, and vary a single input to reach each verdict.
 */
#include "update/OsVersion.h"
#include "update/ReleaseChoice.h"

#include <gtest/gtest.h>

using namespace quorvane::update;

namespace
{
Version v (const char* text)
{
    // The result is dereferenced unchecked, so only text that is a valid version may be passed.
    return *Version::parse (text);
}

Manifest manifestWith (const char* version, const char* platformKey, const char* minOs)
{
    Installer installer;
    installer.url = "https://dl.example.com/p.exe";
    installer.size = 10;
    installer.sha256 = juce::String::repeatedString ("a", 64);
    // Stored without a check, so "twelve" can reach evaluate although openManifest would refuse it
    // in a list.
    installer.minOs = minOs;

    Release release;
    release.product = "ClamorexMegaphone";
    release.name = "Hollerdyne";
    release.version = v (version);
    release.platforms[platformKey] = installer;

    Manifest manifest;
    manifest.allowedHosts.add ("dl.example.com");
    manifest.products["ClamorexMegaphone"] = release;
    return manifest;
}

// One call of evaluate and what the verdict must carry. An empty os stands for a system whose
// version is not known.
struct ChoiceCase
{
    const char* name;
    Manifest manifest;
    const char* productKey;
    const char* current;
    std::optional<Version> os;
    int kind;
    bool hasRelease;
    bool hasInstaller;

    friend void PrintTo (const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

const ChoiceCase choiceCases[] = {
    { "sameVersion", manifestWith ("1.0.0", "win-x64", ""), "ClamorexMegaphone", "1.0", v ("10"), Verdict::upToDate, true, false },
    { "olderEntry", manifestWith ("0.9", "win-x64", ""), "ClamorexMegaphone", "1.0.0", v ("10"), Verdict::upToDate, true, false },
    { "newer", manifestWith ("1.2.0", "win-x64", ""), "ClamorexMegaphone", "1.0.0", v ("10"), Verdict::updateAvailable, true, true },
    { "productMissing", manifestWith ("1.2.0", "win-x64", ""), "Other", "1.0.0", v ("10"), Verdict::notListed, false, false },
    { "productKeyCaseMatters", manifestWith ("1.2.0", "win-x64", ""), "clamorexmegaphone", "1.0.0", v ("10"), Verdict::notListed, false, false },
    { "emptyList", Manifest {}, "ClamorexMegaphone", "1.0.0", v ("10"), Verdict::notListed, false, false },
    { "newerWithoutThisPlatform", manifestWith ("1.2.0", "mac-universal", ""), "ClamorexMegaphone", "1.0.0", v ("10"), Verdict::noInstaller, true, false },
    { "newerNeedsNewerOs", manifestWith ("1.2.0", "win-x64", "12"), "ClamorexMegaphone", "1.0.0", v ("11.7"), Verdict::needsNewerOs, true, true },
    { "osEqualToMinimum", manifestWith ("1.2.0", "win-x64", "12"), "ClamorexMegaphone", "1.0.0", v ("12.0"), Verdict::updateAvailable, true, true },
    { "osUnknownEnforcesNoMinimum", manifestWith ("1.2.0", "win-x64", "12"), "ClamorexMegaphone", "1.0.0", std::nullopt, Verdict::updateAvailable, true, true },
    { "minimumNotAVersionIsIgnored", manifestWith ("1.2.0", "win-x64", "twelve"), "ClamorexMegaphone", "1.0.0", v ("11"), Verdict::updateAvailable, true, true },
};

class Evaluate : public testing::TestWithParam<ChoiceCase>
{
};

TEST_P (Evaluate, GivesTheVerdict)
{
    const auto& c = GetParam();
    // The platform is fixed, so the results do not depend on the machine running the test; a
    // manifest with only mac-universal gives noInstaller.
    const auto verdict = evaluate (c.manifest, c.productKey, v (c.current), "win-x64", c.os);

    EXPECT_EQ (verdict.kind, c.kind);
    EXPECT_EQ (verdict.current.toString(), v (c.current).toString());
    // A filled name stands for a release that was copied into the verdict; the default one is
    // empty.
    EXPECT_EQ (verdict.release.name.isNotEmpty(), c.hasRelease);
    EXPECT_EQ (verdict.installer.url.isNotEmpty(), c.hasInstaller);
}

INSTANTIATE_TEST_SUITE_P (Cases, Evaluate, testing::ValuesIn (choiceCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (VerdictFresh, IsNotListedAndEmpty)
{
    const Verdict verdict;
    // A verdict nobody has filled in must not look like an available update.
    EXPECT_EQ (verdict.kind, Verdict::notListed);
    EXPECT_TRUE (verdict.release.name.isEmpty());
    EXPECT_TRUE (verdict.release.version.parts.empty());
    EXPECT_TRUE (verdict.installer.url.isEmpty());
}

struct OsNameCase
{
    const char* name;
    const char* osName;
    const char* version; // nullptr: none

    friend void PrintTo (const OsNameCase& c, std::ostream* os) { *os << c.name; }
};

// The last piece that starts with a digit decides alone: in "OS 11.2 12.x" that is "12.x", which
// is no version, and there is no falling back to 11.2. "v14" does not count because it starts with
// a letter.
const OsNameCase osNameCases[] = {
    { "macName", "Mac OSX 14.2.1", "14.2.1" },
    { "windowsName", "Windows 10", "10" },
    { "lastNumberWins", "Windows 10 22631", "22631" },
    { "lastDigitPieceDecidesEvenIfBad", "OS 11.2 12.x", nullptr },
    { "noNumber", "Linux", nullptr },
    { "versionNotFirstCharacterDigit", "macOS v14", nullptr },
    { "empty", "", nullptr },
};

class OsVersionFromName : public testing::TestWithParam<OsNameCase>
{
};

TEST_P (OsVersionFromName, TakesTheLastPieceStartingWithADigit)
{
    const auto& c = GetParam();
    const auto version = core_detail::versionInOsName (c.osName);

    if (c.version == nullptr)
    {
        EXPECT_FALSE (version.has_value());
        return;
    }

    ASSERT_TRUE (version.has_value());
    EXPECT_EQ (version->toString(), juce::String (c.version));
}

INSTANTIATE_TEST_SUITE_P (Cases, OsVersionFromName, testing::ValuesIn (osNameCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (ThisOsVersion, ReadsTheRunningSystemsName)
{
    // The expected value comes from the name of the machine running the test, so the test also
    // holds where that name contains no version.
    const auto expected = core_detail::versionInOsName (juce::SystemStats::getOperatingSystemName());
    const auto actual = thisOsVersion();
    // Has to stop the test on a mismatch, because expected is dereferenced below after checking
    // only actual.
    ASSERT_EQ (actual.has_value(), expected.has_value());

    if (actual)
        EXPECT_EQ (actual->toString(), expected->toString());
}
} // namespace
