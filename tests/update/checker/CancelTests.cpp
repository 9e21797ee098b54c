// Cancelling, checking again while busy and destroying the host while a job runs.
#include "CheckerRig.h"

#include "editor/window/Editor.h"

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
} // namespace
} // namespace checkertest
