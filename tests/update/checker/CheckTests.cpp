// A check against the local https server: what each update list shows, and every failure card.
#include "CheckerRig.h"

namespace checkertest
{
namespace
{
const char* const kCheckFailed = "Couldn't check for updates";

struct ResultCase
{
    const char* name;
    const char* product;
    const char* version;
    std::vector<const char*> platforms;
    const char* minOs;
    int state;
    const char* title;
    const char* body;

    friend void PrintTo (const ResultCase& c, std::ostream* os) { *os << c.name; }
};

// SetUp builds the checker as 1.0.0, so 1.0.0 and 0.9.4 count as nothing new and 1.2.0 as an
// update. notListed is up to date despite its 2.0.0, because the entry belongs to another product;
// the display name comes from the entry, which is why that body says "this plug-in".
const ResultCase resultCases[] = {
    { "sameVersion", "ClamorexMegaphone", "1.0.0", { kPlatformKey }, "", UpdateChecker::upToDate,
      "You're up to date (1.0.0)", "There is no newer version of Hollerdyne." },
    { "olderEntry", "ClamorexMegaphone", "0.9.4", { kPlatformKey }, "", UpdateChecker::upToDate,
      "You're up to date (1.0.0)", "There is no newer version of Hollerdyne." },
    { "notListed", "SomeOtherProduct", "2.0.0", { kPlatformKey }, "", UpdateChecker::upToDate,
      "You're up to date (1.0.0)", "There is no newer version of this plug-in." },
    { "noInstallerForThisOs", "ClamorexMegaphone", "1.2.0", { "mac-universal", "win-x64" }, "",
      UpdateChecker::failed, "Version 1.2.0 is available",
      "There is no installer for Linux in this update yet. Please get it from the download page." },
    { "noInstallerAtAll", "ClamorexMegaphone", "1.2.0", {}, "", UpdateChecker::failed, "Version 1.2.0 is available",
      "There is no installer for Linux in this update yet. Please get it from the download page." },
    // This system names no version, so no minimum is enforced.
    { "minimumOfAnUnknownSystem", "ClamorexMegaphone", "1.2.0", { kPlatformKey }, "99.1",
      UpdateChecker::updateAvailable, "Version 1.2.0 is available", "You have 1.0.0. What's new:" },
};

class CheckResult : public CheckerRig, public testing::WithParamInterface<ResultCase>
{
};

TEST_P (CheckResult, ShowsWhatTheListMeansForThisBuild)
{
    const auto& c = GetParam();
    ListedRelease release;
    release.product = c.product;
    release.version = c.version;

    // Nothing is served at this address: the test stops at the card, so the size and the 64 zeros
    // need only look like an installer entry. An empty key list leaves "platforms" an empty
    // object.
    for (const auto* key : c.platforms)
        release.platforms[key] = { "https://" + kHost + "/files/" + kInstallerName, 1000,
                                   juce::String::repeatedString ("0", 64), c.minOs };

    publish (release);
    // The server's count runs from its start and not from this test, so the number is taken before
    // the check and compared as a difference.
    const auto before = requestsSeen();

    checker->checkNow();
    // The answer arrives as a message and no loop has run since checkNow, so the card must still
    // be in its first state here.
    EXPECT_EQ (probe->state(), UpdateChecker::checking);
    EXPECT_EQ (probe->title().getText(), juce::String::fromUTF8 ("Checking for updates…"));

    // Waits for the end of checking, not for c.state: a wrong result then fails in the comparisons
    // below with both values shown, instead of as a bare time-out.
    ASSERT_TRUE (pumpUntil ([&] { return probe->state() != UpdateChecker::checking; }));
    EXPECT_EQ (probe->state(), c.state);
    EXPECT_EQ (probe->title().getText(), juce::String (c.title));
    EXPECT_EQ (probe->body().getText(), juce::String (c.body));
    EXPECT_TRUE (probe->card()->isVisible());
    EXPECT_EQ (requestsSeen() - before, 1);
}

INSTANTIATE_TEST_SUITE_P (Lists, CheckResult, testing::ValuesIn (resultCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (CheckerRig, UpdateAvailableShowsTheNotesAndOffersTheDownload)
{
    reachUpdateAvailable (serveInstaller (installerScript()));

    EXPECT_EQ (probe->title().getText(), "Version 1.2.0 is available");
    EXPECT_EQ (probe->body().getText(), "You have 1.0.0. What's new:");
    EXPECT_TRUE (probe->notes().isVisible());
    EXPECT_EQ (probe->notes().getText(), "Louder honk.\nA new bullhorn preset.");
    EXPECT_EQ (probe->primary().getButtonText(), "Download and install");
    EXPECT_EQ (probe->secondary().getButtonText(), "Later");
    EXPECT_TRUE (productFolders().isEmpty());
}

TEST_F (CheckerRig, ShortVersionOfThisBuildChecksNormally)
{
    // Replaces the 1.0.0 checker from SetUp. Short and full forms must compare as equal, 1.0
    // against 1.0.0, while the title keeps the form the build was given.
    makeChecker ("1.0");
    auto release = releaseWith (serveInstaller (installerScript()));
    release.version = "1.0.0";
    publish (release);

    checker->checkNow();
    ASSERT_TRUE (waitForState (UpdateChecker::upToDate));
    EXPECT_EQ (probe->title().getText(), "You're up to date (1.0)");
}

struct FailureCase
{
    const char* name;
    const char* address; // empty: the build's own address
    const char* served;  // "list", "otherKey", "text" or "" for nothing served
    const char* body;

    friend void PrintTo (const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// Rows with "list" serve a valid, properly signed list, so the address alone has to cause the
// failure. listMissing gets its 404 because TearDown empties the serve folder, leaving no
// manifest.json from an earlier test. replyTooLarge asks for 1024 * 1024 + 1 = 1048577 bytes, one
// more than 1 MiB.
const FailureCase failureCases[] = {
    { "listMissing", "", "",
      "The update server answered 404. Try again later, or get the latest version from the download page." },
    { "redirectNotFollowed", "https://{host}/redirect", "",
      "The update server answered 301. Try again later, or get the latest version from the download page." },
    { "noServer", "https://127.0.0.2/updates/manifest.json", "list",
      "No answer from the update server (are you online?). Check your internet connection and try again, or get "
      "the latest version from the download page." },
    { "replyTooLarge", "https://{host}/bytes/1048577", "",
      "The update check did not finish (the reply was too large). Try again, or get the latest version from the "
      "download page." },
    { "notHttps", "http://{host}/updates/manifest.json", "list",
      "The update check did not finish (the update address is not https). Try again, or get the latest version "
      "from the download page." },
    { "otherPort", "https://{host}:8443/updates/manifest.json", "list",
      "The update check did not finish (the update address is not https). Try again, or get the latest version "
      "from the download page." },
    { "badSignature", "", "otherKey",
      "The update information could not be verified (the update list's signature does not verify), so nothing was "
      "downloaded. Please get the latest version from the download page." },
    { "notAList", "", "text",
      "The update information could not be verified (not a Quorvane update manifest), so nothing was downloaded. "
      "Please get the latest version from the download page." },
};

class CheckFailure : public CheckerRig, public testing::WithParamInterface<FailureCase>
{
};

TEST_P (CheckFailure, ShowsTheFailureCard)
{
    const auto& c = GetParam();
    const juce::String served (c.served);
    const auto release = releaseWith (serveInstaller (installerScript()));

    // An empty served matches no branch and leaves the folder without a manifest.json. otherKey
    // signs the same payload with a fresh pair, while the checker still holds the public half of
    // keys.
    if (served == "list")
        publish (release);
    else if (served == "otherKey")
        publish (release.payload(), signedlist::KeyPair::make());
    else if (served == "text")
        ASSERT_TRUE (serveDir.getChildFile ("manifest.json").replaceWithText ("<html>Hello</html>"));

    // Rows without an address keep the source from SetUp. The override passes the same public key,
    // so it changes the address and nothing else.
    if (juce::String (c.address).isNotEmpty())
        core_detail::overrideUpdateListSource (
            UpdateListSource { juce::String (c.address).replace ("{host}", kHost), keys.publicKey });

    checker->checkNow();
    ASSERT_TRUE (waitForState (UpdateChecker::failed)) << probe->title().getText();
    EXPECT_EQ (probe->title().getText(), kCheckFailed);
    EXPECT_EQ (probe->body().getText(), juce::String (c.body));
    EXPECT_EQ (probe->primary().getButtonText(), "Open download page");
    EXPECT_EQ (probe->secondary().getButtonText(), "Close");
    EXPECT_TRUE (productFolders().isEmpty());
}

INSTANTIATE_TEST_SUITE_P (Failures, CheckFailure, testing::ValuesIn (failureCases),
                          [] (const auto& info) { return std::string (info.param.name); });

struct PageCase
{
    const char* name;
    const char* page;
    const char* opens; // empty: the maker's home page
};

// "Open download page" goes to the release's page when it is https, else to the home page, and closes.
TEST_F (CheckerRig, DownloadPageIsTheReleasePageElseTheHomePage)
{
    const PageCase cases[] = {
        { "releasePage", "https://quorvane.com/hollerdyne/download", "https://quorvane.com/hollerdyne/download" },
        { "noPage", "", "" },
        // A listed page reaches the browser as it stands: nothing in it is run by a shell.
        { "shellCharacters", "https://quorvane.com/$(touch hollerdyne-page-ran)/`touch hollerdyne-page-ran`",
          "https://quorvane.com/$(touch hollerdyne-page-ran)/`touch hollerdyne-page-ran`" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the previous row's entry; otherwise the size would already be 1 and the wait
        // below would end at once on the old address.
        openLog.deleteFile();
        // releaseWith puts a blank entry under this build's key. Without the clear the list would
        // offer an installer with no address; with no platforms the card fails and its button
        // opens the page.
        auto release = releaseWith ({});
        release.platforms.clear();
        release.page = c.page;
        publish (release);

        checker->checkNow();
        ASSERT_TRUE (waitForState (UpdateChecker::failed));
        checker->primaryClicked();
        EXPECT_EQ (probe->state(), UpdateChecker::hidden);
        EXPECT_FALSE (probe->card()->isVisible());

        const auto expected = juce::String (c.opens).isNotEmpty() ? juce::String (c.opens) : juce::String (kHomePage);
        // The opener runs as its own process and may write its log after primaryClicked returns,
        // hence the polling.
        ASSERT_TRUE (pumpUntil ([&] { return opened().size() == 1; }, 5000));
        // Equality also shows that the address arrived as one argument: the script logs just $1,
        // so a split at the space would cut it short.
        EXPECT_EQ (opened()[0], expected);
        // The name has no folder, so a shell that ran the touch would have created it in the
        // working directory inherited from this process.
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("hollerdyne-page-ran").exists());
    }
}
} // namespace
} // namespace checkertest
