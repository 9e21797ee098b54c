/*
 * Runs the message-thread side of an update as a state machine: a button press or a posted job
 * result sets state, and showCard configures the card from it. checkNow, startDownload and
 * openInstaller copy what their job needs and pass it to startJob; results return through posted
 * calls such as checked, showProgress and installerChecked. sharedSelf tells a late result whether
 * the checker still exists, and jobGeneration whether its job is still the current one. Closing a
 * busy card or destroying the checker stops the job first.
 */
#include "update/UpdateChecker.h"

#include "update/BrowserLaunch.h"
#include "update/BuildSettings.h"
#include "update/InstallerLaunch.h"
#include "update/LeftoverThreads.h"
#include "update/OsVersion.h"
#include "update/Platform.h"
#include "update/UpdateCard.h"
#include "update/UpdateListSource.h"
#include "update/UrlPolicy.h"

namespace quorvane::update
{

namespace
{
// Long enough for a job whose connection still moves to notice its cancel.
constexpr int kStopWaitMs = 250;

// The domain as juce::URL reports it for the address as written: after "://" up to the first
// "/" or ":". JUCE 7.0.5 strips a query before looking, so the raw text is read here instead.
juce::String reportedDomain (const juce::String& url)
{
    const auto start = url.indexOf ("://");

    if (start < 0)
        return {};

    const auto rest = url.substring (start + 3);
    const auto end = rest.indexOfAnyOf ("/:");
    return end < 0 ? rest : rest.substring (0, end);
}
} // namespace

// The address serves as its own allow list, so urlAllowed is left to judge its form: the scheme, a
// user part, a port other than 443. A query straight after the host, as in host?x, is refused too,
// because the reported domain is host?x while urlAllowed compares host.
bool UpdateChecker::urlAllowedForManifest (const juce::String& url)
{
    return urlAllowed (url, juce::StringArray (reportedDomain (url).toLowerCase()));
}

UpdateChecker::UpdateChecker (const juce::String& productId, const juce::String& version,
                              juce::Component& hostComponent, juce::LookAndFeel* look)
    : productKey (productId),
      currentVersion (version),
      host (hostComponent),
      lookAndFeel (look)
{
    // Taken once here, so that starting a job only copies a counted pointer and a worker never has
    // to touch masterReference.
    sharedSelf = masterReference.getSharedPointer (this);
    host.addComponentListener (this);
}

UpdateChecker::~UpdateChecker()
{
    stopJob();
    host.removeComponentListener (this);

    if (card != nullptr)
        host.removeChildComponent (card.get());

    // Messages still queued hold the shared pointer; from here on it reaches no checker.
    sharedSelf = nullptr;
    masterReference.clear();
}

bool UpdateChecker::isBusy (int s) noexcept
{
    return s == checking || s == downloading || s == verifying;
}

void UpdateChecker::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    // A move needs nothing, since the card's bounds are relative to the host.
    if (wasResized && card != nullptr)
        card->setBounds (host.getLocalBounds());
}

void UpdateChecker::showCard()
{
    if (card == nullptr)
    {
        card = std::make_unique<Overlay> (*this);

        if (lookAndFeel != nullptr)
            card->setLookAndFeel (lookAndFeel);
    }

    if (state == hidden)
    {
        card->setVisible (false);
        return;
    }

    if (card->getParentComponent() != &host)
        host.addChildComponent (*card);

    card->setBounds (host.getLocalBounds());
    card->setVisible (true);
    card->toFront (false);
    // Configuring comes last because it lays the card out in the bounds just set and handles
    // focus, which JUCE gives only to a component that is showing.
    card->configure();
}

void UpdateChecker::closeCard()
{
    // Stopping the job also outdates its queued results, so none of them can reopen the card after
    // it is hidden.
    if (isBusy (state))
        stopJob();

    state = hidden;
    // Letting go of the lock ends this checker's hold on the installer's folder, so a later
    // clean-up may remove it.
    installerLock.reset();

    if (card != nullptr)
        card->setVisible (false);
}

// The failed state also decides what the primary button does: it opens the download page and
// closes the card.
void UpdateChecker::fail (const juce::String& title, const juce::String& body)
{
    errorTitle = title;
    errorBody = body;
    state = failed;
    showCard();
}

void UpdateChecker::checkNow()
{
    // A second request while a job runs only brings the card back; the running job is left alone.
    if (isBusy (state))
    {
        showCard();
        return;
    }

    const auto current = Version::parse (currentVersion);

    if (! current)
    {
        fail ("Couldn't check for updates", "This build's version (" + currentVersion + ") is not a version number.");
        return;
    }

    // Forget the previous check before the new one starts, so that if this one fails, the download
    // page and trusted hosts of an older list are not reused.
    latest = {};
    allowedHosts.clear();
    installerPath.clear();
    installerLock.reset();

    state = checking;
    showCard();

    const auto source = updateListSource();
    const CheckOrder order { source.address, source.publicKey, kPlatformKey, thisOsVersion(), productKey, *current };
    startJob ([order] (Job& j) { runCheck (j, order); });
}

void UpdateChecker::checked (const Verdict& verdict, const juce::String& platformKey,
                             const std::optional<Version>& osVersion)
{
    const auto osWord = osWordFor (platformKey);
    const auto v = verdict.release.version.toString();

    latest = verdict.release;
    installer = verdict.installer;

    switch (verdict.kind)
    {
        case Verdict::updateAvailable:
            state = updateAvailable;
            showCard();
            break;

        case Verdict::noInstaller:
            // Not an error as such, but the failed state gives the user the button that leads to
            // the download page.
            fail ("Version " + v + " is available",
                  "There is no installer for " + osWord + " in this update yet. Please get it from the download page.");
            break;

        case Verdict::needsNewerOs:
            // The clause about this computer is left out when its version could not be determined,
            // that is when osVersion is empty.
            fail ("Version " + v + " needs a newer " + osWord,
                  "It needs " + osWord + " " + installer.minOs + " or later"
                      + (osVersion ? ", and this computer has " + osVersion->toString() : juce::String())
                      + ". The version you have keeps working.");
            break;

        case Verdict::upToDate:
        case Verdict::notListed:
            state = upToDate;
            showCard();
            break;

        default: break;
    }
}

void UpdateChecker::primaryClicked()
{
    switch (state)
    {
        case updateAvailable: startDownload(); break;
        case readyToInstall: openInstaller(); break;

        case failed:
            openDownloadPage();
            closeCard();
            break;

        default: closeCard(); break;
    }
}

void UpdateChecker::startDownload()
{
    // The address is judged here, on the message thread, because allowedHosts belongs to the
    // checker; the job receives only the answer.
    const DownloadOrder order { installer, productKey, latest.version, kPlatformKey,
                                urlAllowed (installer.url, allowedHosts) };

    downloadFraction = 0.0;
    downloadedBytes = 0;
    state = downloading;
    showCard();

    startJob ([order] (Job& j) { runDownload (j, order); });
}

void UpdateChecker::openInstaller()
{
    const auto path = installerPath;
    const auto listed = installer;

    // verifying counts as busy, so closing the card while the file is hashed stops the job and the
    // installer is not launched.
    state = verifying;
    showCard();

    startJob ([path, listed] (Job& j) { runOpen (j, path, listed); });
}

void UpdateChecker::installerChecked (bool matches, const juce::String& path)
{
    const juce::File file (path);

    if (! matches)
    {
        // The whole download folder goes, not just the file. hashRefused tells the user that the
        // file was deleted, so the deletion has to come before it.
        file.getParentDirectory().deleteRecursively();
        installerPath.clear();
        installerLock.reset();
        hashRefused();
        return;
    }

    // When the launch fails, the file and its lock stay, because the message points the user to
    // the saved path; the lock is held until the card closes or a new check starts.
    if (const auto error = launchInstaller (file); error.isNotEmpty())
    {
        errorTitle = "The installer didn't open";
        errorBody
            = error + ". It is saved at " + path + " -- you can open it from there, or get it from the download page.";
        state = failed;
    }
    else
    {
        state = installerOpen;
    }

    showCard();
}

void UpdateChecker::openDownloadPage()
{
    // An empty page, or one that does not start with https, falls back to kHomePage, so the button
    // has a target even before any release is known.
    const auto address = latest.page.startsWith ("https://") ? latest.page : juce::String (kHomePage);
    openInBrowser (address);
}

void UpdateChecker::hashRefused()
{
    fail ("The download could not be verified",
          "It did not match the signed update information, so it was deleted and not opened. Try again, or get the "
          "installer from the download page.");
}

void UpdateChecker::showProgress (std::int64_t bytes, std::int64_t size)
{
    downloadedBytes = bytes;
    // The casts keep the division from truncating to whole numbers: 30 of 120 bytes gives 0.25. A
    // size below 1 gives 0.0 instead of dividing by zero.
    downloadFraction = size < 1 ? 0.0 : (double) bytes / (double) size;

    if (card != nullptr)
        card->refreshProgress();
}

void UpdateChecker::startJob (std::function<void (Job&)> fn)
{
    // With jobGeneration at 0 the first job gets 1. Starting another raises it to 2 in stopJob and
    // to 3 here, so a message stamped 1 no longer matches.
    stopJob();
    ++jobGeneration;
    job = std::make_unique<Job> (std::move (fn), jobGeneration, sharedSelf);
    job->startThread();
}

void UpdateChecker::stopJob()
{
    if (job == nullptr)
        return;

    // Both signals are needed: the exit flag is what the download's progress callback tests, and
    // the cancel reaches the connection itself.
    job->signalThreadShouldExit();
    job->connection.cancel();

    // A cancel does not wake a connection blocked in libcurl's own wait (a server that never
    // answers); such a job ends by itself later and is never killed, which would abort the host.
    if (! job->waitForThreadToExit (kStopWaitMs))
        LeftoverThreads::keep (std::move (job));

    // If the job was handed to LeftoverThreads, the pointer is already null and this does nothing.
    // Raising the generation then drops messages the job has queued or may still post.
    job.reset();
    ++jobGeneration;
}

} // namespace quorvane::update
