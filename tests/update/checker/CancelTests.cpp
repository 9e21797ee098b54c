// Cancelling, checking again while busy and destroying the host while a job runs.
#include "CheckerRig.h"

#include "support/SilentServer.h"

#include "editor/window/Editor.h"

#include <optional>
#include <thread>

namespace checkertest
{
namespace
{
const juce::KeyPress kEscape (juce::KeyPress::escapeKey);

// Holds the update list's answer back until it goes out of scope.
struct HeldAnswer
{
    explicit HeldAnswer (const juce::File& folder) : hold (folder.getChildFile ("hold")) { hold.create(); }
    ~HeldAnswer() { hold.deleteFile(); }

    juce::File hold;
};

enum class Moment
{
    checkWaitingForAnswer,
    checkResultQueued,
    downloadPartWay,
    downloadResultsQueued
};

struct CancelCase
{
    const char* name;
    Moment moment;

    friend void PrintTo (const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class Cancel : public CheckerRig, public testing::WithParamInterface<CancelCase>
{
};

// Cancel (Escape) stops the job and hides the card; nothing shows afterwards, not even the
// messages the job had already queued.
TEST_P (Cancel, ShowsNothingAfterwards)
{
    const auto moment = GetParam().moment;
    const auto downloads = moment == Moment::downloadPartWay || moment == Moment::downloadResultsQueued;
    const auto path = moment == Moment::downloadPartWay ? juce::String ("/paced/65536/200/") : juce::String ("/files/");
    const auto listed = serveInstaller (installerScript (3000000), path);
    std::unique_ptr<HeldAnswer> held;

    if (downloads)
    {
        reachUpdateAvailable (listed);
        checker->primaryClicked();
    }
    else
    {
        publish (releaseWith (listed));

        if (moment == Moment::checkWaitingForAnswer)
            held = std::make_unique<HeldAnswer> (serveDir);

        checker->checkNow();
    }

    if (moment == Moment::checkWaitingForAnswer)
        ASSERT_TRUE (pumpUntil ([&] { return requestsSeen() >= 1; }));
    else if (moment == Moment::downloadPartWay)
        ASSERT_TRUE (pumpUntil ([&] { return probe->downloadedBytes() > 0; }));
    else
        ASSERT_TRUE (waitForJobEnd());

    const auto busyState = probe->state();
    ASSERT_EQ (busyState, downloads ? UpdateChecker::downloading : UpdateChecker::checking);

    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (probe->card()->keyPressed (kEscape));
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 8000u);
    EXPECT_FALSE (probe->jobRunning());
    EXPECT_EQ (probe->state(), UpdateChecker::hidden);

    held.reset();
    pumpFor (500);
    EXPECT_EQ (probe->state(), UpdateChecker::hidden);
    EXPECT_FALSE (probe->card()->isVisible());

    if (moment == Moment::downloadPartWay)
        EXPECT_TRUE (productFolders().isEmpty()) << "a cancelled download leaves its folder";
}

INSTANTIATE_TEST_SUITE_P (Moments, Cancel,
                          testing::Values (CancelCase { "checkWaitingForAnswer", Moment::checkWaitingForAnswer },
                                           CancelCase { "checkResultQueued", Moment::checkResultQueued },
                                           CancelCase { "downloadPartWay", Moment::downloadPartWay },
                                           CancelCase { "downloadResultsQueued", Moment::downloadResultsQueued }),
                          [] (const auto& info) { return std::string (info.param.name); });

enum class Stop
{
    escape,
    cancelButton,
    destroyChecker
};

struct StalledCase
{
    const char* name;
    const char* scheme; // of the update list's address; an installer's is always https
    bool downloads;
    Stop stop;

    friend void PrintTo (const StalledCase& c, std::ostream* os) { *os << c.name; }
};

// A server that takes the connection and never answers: the job waits inside libcurl, where no
// cancel reaches it, until libcurl's own time-out (20 s for a TLS handshake).
class StalledServer : public CheckerRig
{
protected:
    void checkAgainstTheSilentServer (const juce::String& scheme)
    {
        core_detail::overrideUpdateListSource (UpdateListSource { silent->url (scheme), keys.publicKey });
        checker->checkNow();
    }

    std::optional<SilentServer> silent { std::in_place, "127.0.0.2", 443 };
};

class StalledJob : public StalledServer, public testing::WithParamInterface<StalledCase>
{
protected:
    void startJob (const StalledCase& c)
    {
        if (! c.downloads)
        {
            checkAgainstTheSilentServer (c.scheme);
            return;
        }

        // A listed installer must be https on port 443 of an allowed host.
        auto release = releaseWith ({ silent->url ("https", "/files/" + kInstallerName), 3000000,
                                      juce::String::repeatedString ("0", 64) });
        release.allowedHosts.add (silent->address);
        publish (release);
        checker->checkNow();
        ASSERT_TRUE (waitForState (UpdateChecker::updateAvailable)) << probe->title().getText();
        checker->primaryClicked();
    }

    void stop (Stop how)
    {
        switch (how)
        {
            case Stop::escape: EXPECT_TRUE (probe->card()->keyPressed (kEscape)); break;

            case Stop::cancelButton:
                EXPECT_EQ (probe->secondary().getButtonText(), "Cancel");
                probe->secondary().onClick();
                break;

            case Stop::destroyChecker: checker.reset(); break;
        }
    }

    void expectNothingShown() const
    {
        if (checker == nullptr)
        {
            EXPECT_EQ (host.getNumChildComponents(), 0);
            return;
        }

        EXPECT_EQ (probe->state(), UpdateChecker::hidden);
        EXPECT_FALSE (probe->card()->isVisible());
    }
};

// Stopping returns at once and the host goes on; the job, never killed, ends when its
// connection does and shows nothing, a download deleting its folder as it goes.
TEST_P (StalledJob, StoppingReturnsAtOnceAndNothingShowsLater)
{
    const auto& c = GetParam();
    ASSERT_TRUE (silent->running());
    startJob (c);
    ASSERT_TRUE (silent->waitUntilHeld());
    ASSERT_EQ (probe->state(), c.downloads ? UpdateChecker::downloading : UpdateChecker::checking);

    const auto start = juce::Time::getMillisecondCounter();
    stop (c.stop);
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 1000u);

    pumpFor (300);
    expectNothingShown();

    // The connection resets, so the job's wait ends.
    silent.reset();

    if (c.downloads)
        EXPECT_TRUE (pumpUntil ([&] { return productFolders().isEmpty(); }, 5000)) << "the job left its folder";

    pumpFor (1200);
    expectNothingShown();
}

INSTANTIATE_TEST_SUITE_P (
    Ways, StalledJob,
    testing::Values (StalledCase { "checkHttpEscape", "http", false, Stop::escape },
                     StalledCase { "checkEscape", "https", false, Stop::escape },
                     StalledCase { "checkCancelButton", "https", false, Stop::cancelButton },
                     StalledCase { "checkDestroyed", "https", false, Stop::destroyChecker },
                     StalledCase { "downloadEscape", "https", true, Stop::escape },
                     StalledCase { "downloadCancelButton", "https", true, Stop::cancelButton },
                     StalledCase { "downloadDestroyed", "https", true, Stop::destroyChecker }),
    [] (const auto& info) { return std::string (info.param.name); });

// A stopped job still waiting when JUCE shuts down (the plug-in unloading) is waited for, so
// no worker code runs after the shut-down.
TEST (StoppedJob, JuceShutDownWaitsForItsThread)
{
    auto silent = std::make_unique<SilentServer>();
    ASSERT_TRUE (silent->running());
    core_detail::overrideUpdateListSource (UpdateListSource { silent->url ("https"), {} });
    auto gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

    {
        juce::Component host;
        UpdateChecker checker ("ClamorexMegaphone", "1.0.0", host, nullptr);
        checker.checkNow();
        EXPECT_TRUE (silent->waitUntilHeld());
    }

    constexpr int kServerLivesMs = 500;
    std::thread closer ([&]
    {
        juce::Thread::sleep (kServerLivesMs);
        silent.reset();
    });

    const auto start = juce::Time::getMillisecondCounter();
    gui.reset();
    const auto took = juce::Time::getMillisecondCounter() - start;
    closer.join();
    core_detail::overrideUpdateListSource (std::nullopt);

    EXPECT_GE (took, (juce::uint32) kServerLivesMs - 50) << "the shut-down did not wait for the job";
}

TEST_F (CheckerRig, CheckNowWhileCheckingOnlyShowsTheCard)
{
    publish (releaseWith (serveInstaller (installerScript())));
    HeldAnswer held (serveDir);
    checker->checkNow();
    ASSERT_TRUE (pumpUntil ([&] { return requestsSeen() >= 1; }));

    checker->checkNow();
    EXPECT_EQ (probe->state(), UpdateChecker::checking);
    EXPECT_TRUE (probe->card()->isVisible());

    held.hold.deleteFile();
    ASSERT_TRUE (waitForState (UpdateChecker::updateAvailable));
    EXPECT_EQ (requestsSeen(), 1);
}

TEST_F (CheckerRig, CheckNowWhileDownloadingLeavesTheDownloadRunning)
{
    reachUpdateAvailable (serveInstaller (installerScript (600000), "/paced/65536/50/"));
    const auto before = requestsSeen();
    checker->primaryClicked();
    ASSERT_TRUE (pumpUntil ([&] { return probe->downloadedBytes() > 0; }));

    checker->checkNow();
    EXPECT_EQ (probe->state(), UpdateChecker::downloading);
    EXPECT_TRUE (probe->card()->isVisible());
    EXPECT_TRUE (probe->jobRunning());

    ASSERT_TRUE (waitForState (UpdateChecker::readyToInstall));
    EXPECT_EQ (requestsSeen() - before, 1) << "checkNow asked for the update list again";
}

TEST_F (CheckerRig, CheckNowWhenReadyChecksAfreshAndKeepsTheDownloadedFolder)
{
    reachReadyToInstall (serveInstaller (installerScript()));
    const juce::File installer (probe->installerPath());

    checker->checkNow();
    EXPECT_EQ (probe->state(), UpdateChecker::checking);
    EXPECT_TRUE (probe->installerPath().isEmpty());
    ASSERT_TRUE (waitForState (UpdateChecker::updateAvailable));
    EXPECT_TRUE (installer.existsAsFile());
}

// The editor's settings file and the preset folder inside the scratch folder, for as long as this lives.
struct EditorFolders
{
    explicit EditorFolders (const juce::File& scratch)
    {
        clx::Editor::settingsFileOverride() = scratch.getChildFile ("settings").getChildFile ("editor.settings");
        ClamorexProcessor::setPresetFolderOverride (scratch.getChildFile ("presets"));
    }

    ~EditorFolders()
    {
        clx::Editor::settingsFileOverride() = juce::File();
        ClamorexProcessor::setPresetFolderOverride (juce::File());
    }
};

// Destroying the editor mid-download must stop the job in time, and the messages the job left
// queued must find no checker.
TEST_F (CheckerRig, DestroyingTheEditorDuringADownloadStopsTheJob)
{
    const EditorFolders folders (scratch);
    ClamorexProcessor processor;
    auto editor = std::make_unique<clx::Editor> (processor);
    UpdateCheckerProbe editorProbe (editor->updateChecker);
    publish (releaseWith (serveInstaller (installerScript (3000000), "/paced/65536/100/")));

    editor->updateChecker.checkNow();
    ASSERT_TRUE (pumpUntil ([&] { return editorProbe.state() == UpdateChecker::updateAvailable; }));
    editor->updateChecker.primaryClicked();
    ASSERT_TRUE (pumpUntil ([&] { return editorProbe.downloadedBytes() > 0; }));

    // Let progress messages pile up unread.
    juce::Thread::sleep (400);

    const auto start = juce::Time::getMillisecondCounter();
    editor.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 8000u);

    pumpFor (500);
    EXPECT_TRUE (productFolders().isEmpty());
}

// The next check runs and shows its result while the stopped one still waits; the stopped one
// shows nothing when it ends. Registered after the CheckerRig tests, some of which count the
// server's requests from its start.
TEST_F (StalledServer, ACheckAfterwardsWorksWhileTheStoppedOneStillWaits)
{
    ASSERT_TRUE (silent->running());
    const auto namespaceServer = updateListSource();
    checkAgainstTheSilentServer ("https");
    ASSERT_TRUE (silent->waitUntilHeld());
    EXPECT_TRUE (probe->card()->keyPressed (kEscape));

    core_detail::overrideUpdateListSource (namespaceServer);
    publish (releaseWith (serveInstaller (installerScript())));
    checker->checkNow();
    ASSERT_TRUE (waitForState (UpdateChecker::updateAvailable)) << probe->title().getText();

    silent.reset();
    pumpFor (1200);
    EXPECT_EQ (probe->state(), UpdateChecker::updateAvailable);
    EXPECT_TRUE (probe->card()->isVisible());
}
} // namespace
} // namespace checkertest
