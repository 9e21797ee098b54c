// Where downloads go: a downloads root that others could change is refused before anything is
// fetched, and two checkers (two plug-in instances) keep out of each other's download folders.
#include "CheckerRig.h"

#include "support/DownloadsRootCases.h"

namespace checkertest
{
namespace
{
// Runs on the full rig, so a refused root is seen as the user would see it, through the card, and
// not by calling the root check directly.
class RefusedRoot : public CheckerRig, public testing::WithParamInterface<RootCase>
{
};

TEST_P (RefusedRoot, ShowsWhyAndFetchesAndWritesNothing)
{
    const auto& c = GetParam();
    reachUpdateAvailable (serveInstaller (installerScript()));

    // The root is spoiled only after the update has been offered, so the failure comes from the
    // download step and not from the check. A case that the current user lacks the rights to set
    // up returns false and is skipped.
    if (! c.arrange (downloadsRoot))
        GTEST_SKIP() << "needs root to give a folder to nobody";

    // Counted after the check has finished, so the difference below holds just the requests that
    // the click causes.
    const auto before = requestsSeen();
    checker->primaryClicked();
    ASSERT_TRUE (waitForState (UpdateChecker::failed));

    // The refusal text holds a {path} placeholder because the rig's downloads folder is known only
    // at run time.
    const auto reason = juce::String (c.refusal).replace ("{path}", downloadsRoot.getFullPathName());
    EXPECT_EQ (probe->title().getText(), "The download didn't finish");
    EXPECT_EQ (probe->body().getText(), "The update could not be downloaded: " + reason
                                            + ". Nothing was installed. Try again, or get the installer from the "
                                              "download page.");
    EXPECT_EQ (requestsSeen() - before, 0);

    // For a symbolic link the count is made in the folder it points to, as that is where a
    // followed link would have put the files.
    const auto target = downloadsRoot.isSymbolicLink() ? downloadsRoot.getLinkedTarget() : downloadsRoot;
    EXPECT_EQ (target.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// The case name becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Cases, RefusedRoot, testing::ValuesIn (refusedRootCases()),
                          [] (const auto& info) { return std::string (info.param.name); });

// A second plug-in instance: its own host and checker over the same downloads root.
class TwoCheckers : public CheckerRig
{
protected:
    void SetUp() override
    {
        CheckerRig::SetUp();

        // GTEST_SKIP in the base SetUp returns from that function alone, so the skip has to be
        // looked for here before more is built.
        if (IsSkipped())
            return;

        otherHost.setSize (960, 600);
        other = std::make_unique<UpdateChecker> ("ClamorexMegaphone", "1.0.0", otherHost, &look);
        otherProbe = std::make_unique<UpdateCheckerProbe> (*other);
    }

    void TearDown() override
    {
        // The probe refers to the checker, so it goes first. The checker was given the rig's look,
        // so it goes before the rig is torn down.
        otherProbe.reset();
        other.reset();
        CheckerRig::TearDown();
    }

    // The other instance checks and downloads the update the list offers.
    void otherReachesReadyToInstall()
    {
        // Uses the list already being served, so serveInstaller must have run. A failed ASSERT
        // leaves this helper but not the test that called it.
        other->checkNow();
        ASSERT_TRUE (pumpUntil ([&] { return otherProbe->state() == UpdateChecker::updateAvailable; }, 15000));
        other->primaryClicked();
        ASSERT_TRUE (pumpUntil ([&] { return otherProbe->state() == UpdateChecker::readyToInstall; }, 15000))
            << otherProbe->title().getText() << " " << otherProbe->body().getText();
    }

    // Declared before the checker that is given it, so it is destroyed after that checker even if
    // TearDown has not cleared the pointers.
    juce::Component otherHost;
    std::unique_ptr<UpdateChecker> other;
    std::unique_ptr<UpdateCheckerProbe> otherProbe;
};

TEST_F (TwoCheckers, VerifiedInstallerOutlivesTheOtherInstancesDownloadAndOpens)
{
    reachReadyToInstall (serveInstaller (installerScript()));
    const juce::File installer (probe->installerPath());

    otherReachesReadyToInstall();
    EXPECT_TRUE (installer.existsAsFile());
    // One folder for each checker: the second download neither reused nor removed the first.
    EXPECT_EQ (productFolders().size(), 2);

    checker->primaryClicked();
    ASSERT_TRUE (waitForState (UpdateChecker::installerOpen)) << probe->title().getText();
    EXPECT_EQ (opened(), juce::StringArray (installer.getFullPathName()));
}

TEST_F (TwoCheckers, DownloadInProgressIsLeftAlone)
{
    reachUpdateAvailable (serveInstaller (installerScript (2060000), "/paced/65536/20/"));
    checker->primaryClicked();
    // Waiting for the first bytes makes sure the transfer is under way when the other instance
    // starts. The paced path keeps it slow enough to overlap.
    ASSERT_TRUE (pumpUntil ([&] { return probe->downloadedBytes() > 0; }));

    otherReachesReadyToInstall();
    ASSERT_TRUE (waitForState (UpdateChecker::readyToInstall)) << probe->title().getText();
    EXPECT_EQ (productFolders().size(), 2);
}

struct ReleaseCase
{
    const char* name;
    std::function<void()> letGo;
};

// Once a checker lets its folder go, the next download anywhere removes it.
TEST_F (TwoCheckers, FolderLetGoIsRemovedByTheNextDownload)
{
    // The lambdas capture the fixture and not the checker, because the checker may be destroyed
    // and made anew between cases.
    const ReleaseCase cases[] = {
        { "cardClosed", [this] { checker->closeCard(); } },
        { "newCheck",
          [this]
          {
              checker->checkNow();
              EXPECT_TRUE (waitForState (UpdateChecker::updateAvailable));
          } },
        { "checkerDestroyed",
          [this]
          {
              probe.reset();
              checker.reset();
          } },
    };

    const auto listed = serveInstaller (installerScript());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        if (checker == nullptr)
            makeChecker ("1.0.0");

        reachReadyToInstall (listed);
        // Read before letGo, which may clear the path or destroy the probe that reports it.
        const auto folder = juce::File (probe->installerPath()).getParentDirectory();

        c.letGo();
        otherReachesReadyToInstall();
        EXPECT_FALSE (folder.exists());
        // The one folder left is the other instance's newest. Its folder from the case before must
        // be gone as well, or the count would grow with each round.
        EXPECT_EQ (productFolders().size(), 1);
    }
}
} // namespace
} // namespace checkertest
