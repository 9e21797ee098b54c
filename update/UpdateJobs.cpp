/*
 * Holds the worker-thread bodies of the three jobs: fetching and judging the update list,
 * downloading and hashing an installer, and hashing it again before it opens. Each works only on
 * the copies it was given and on its own Job, and reports by queueing a function with post. Those
 * functions run later on the message thread, where they may touch the checker's members. A
 * cancelled check or download returns without reporting.
 */
#include "update/UpdateChecker.h"

#include "update/Checksum.h"
#include "update/DownloadFiles.h"
#include "update/ManifestReader.h"
#include "update/ProgressPace.h"
#include "update/UpdateCard.h"

namespace quorvane::update
{

namespace
{
const char* const kCheckFailed = "Couldn't check for updates";

// What stopped a check, as the user reads it: no answer at all, a server that answered something
// other than the list, or a reply or address the check could not use.
juce::String checkFailedText (const Connection::Got& got)
{
    // The order matters: a missing answer is told apart first, then a status such as 404. A reply
    // with status 200 and an error, or an error without any status, reaches the last text.
    if (got.error == Connection::kNoAnswer)
        return "No answer from the update server (are you online?). Check your internet connection and try again, "
               "or get the latest version from the download page.";

    if (got.status != 0 && got.status != 200)
        return "The update server answered " + juce::String (got.status)
             + ". Try again later, or get the latest version from the download page.";

    return "The update check did not finish (" + got.error
         + "). Try again, or get the latest version from the download page.";
}

juce::String unverifiedText (const juce::String& message)
{
    return "The update information could not be verified (" + message
         + "), so nothing was downloaded. Please get the latest version from the download page.";
}

juce::String unfinishedText (const juce::String& error)
{
    return "The update could not be downloaded: " + error
         + ". Nothing was installed. Try again, or get the installer from the download page.";
}

bool matchesListed (const juce::File& file, const Installer& listed)
{
    // The cheap tests run first, so a missing file or one of the wrong size is never hashed. Only
    // the listed hash is lowercased, which relies on sha256Of returning lowercase.
    return file.existsAsFile() && file.getSize() == listed.size && sha256Of (file) == listed.sha256.toLowerCase();
}
} // namespace

UpdateChecker::Job::Job (std::function<void (Job&)> body, int jobGeneration,
                         juce::WeakReference<UpdateChecker>::SharedRef checker)
    : juce::Thread ("Quorvane updater"),
      fn (std::move (body)),
      generation (jobGeneration),
      owner (std::move (checker))
{
}

// The body receives the job itself, which gives it the connection, the exit flag and what post
// needs.
void UpdateChecker::Job::run()
{
    fn (*this);
}

void UpdateChecker::post (Job& from, std::function<void (UpdateChecker&)> fn)
{
    // Owner and generation are copied into the message because the job may be destroyed before it
    // is delivered. Both tests run on the message thread, where the generation is changed, so it
    // cannot change between the test and the call.
    juce::MessageManager::callAsync ([self = from.owner, generation = from.generation, fn = std::move (fn)]
    {
        // Only while the checker exists and this job is still its current one.
        if (auto* checker = self->get(); checker != nullptr && checker->jobGeneration == generation)
            fn (*checker);
    });
}

void UpdateChecker::runCheck (Job& j, const CheckOrder& order)
{
    auto got = j.connection.get (order.address, kMaxListBytes);

    if (j.connection.cancelled)
        return;

    // Applied after the request: the address is the build's own, so this only guards a bad setting.
    if (! urlAllowedForManifest (order.address))
        got.error = "the update address is not https";

    if (got.status != 200 || got.error.isNotEmpty())
    {
        post (j, [text = checkFailedText (got)] (UpdateChecker& c) { c.fail (kCheckFailed, text); });
        return;
    }

    // Nothing from the manifest is used until the refusal is known to be none.
    const auto opened = openDownloadedList (got.body, order.publicKey);

    if (opened.refusal != Refusal::none)
    {
        post (j, [message = opened.message] (UpdateChecker& c) { c.fail (kCheckFailed, unverifiedText (message)); });
        return;
    }

    const auto verdict = evaluate (opened.manifest, order.productKey, order.current, order.platformKey,
                                   order.osVersion);

    // The hosts are stored before checked shows the card, because startDownload tests the
    // installer's address against them as soon as the user agrees. Everything is captured by
    // value, since this job's locals are gone by then.
    post (j, [hosts = opened.manifest.allowedHosts, verdict, order] (UpdateChecker& c)
    {
        c.allowedHosts = hosts;
        c.checked (verdict, order.platformKey, order.osVersion);
    });
}

void UpdateChecker::runDownload (Job& j, const DownloadOrder& order)
{
    if (! order.allowed)
    {
        post (j, [] (UpdateChecker& c)
              { c.fail ("Download refused", "The installer's address is not one we trust."); });
        return;
    }

    // Used only while runDownload is running, so capturing the job by reference is enough; the
    // error text is copied into the message.
    const auto unfinished = [&] (const juce::String& error)
    {
        post (j, [error] (UpdateChecker& c) { c.fail ("The download didn't finish", unfinishedText (error)); });
    };

    // Asked before any folder is deleted or created, so a refused root leaves the disk untouched.
    if (const auto refusal = refusedDownloadsRoot(); refusal.isNotEmpty())
    {
        unfinished (refusal);
        return;
    }

    deleteEarlierDownloadFolders (order.productKey);
    // made holds the folder's lock until this function returns, which covers the download and the
    // hashing; on success the message carries a further copy.
    const auto made = makeDownloadFolder (order.productKey);
    const auto& folder = made.folder;
    const auto file = folder.getChildFile (installerFileName (order.productKey, order.version, order.platformKey));
    const auto size = order.installer.size;
    ProgressPace pace (juce::Time::getMillisecondCounter());

    const auto progress = [&] (std::int64_t bytes)
    {
        // Returning false asks the connection to stop, so a moving download ends soon after
        // stopJob raises the exit flag.
        if (j.threadShouldExit())
            return false;

        // The pace limits how many progress messages are queued, as the callback may run far more
        // often than the card needs updating.
        if (pace.due (bytes, size, juce::Time::getMillisecondCounter()))
            post (j, [bytes, size] (UpdateChecker& c) { c.showProgress (bytes, size); });

        return true;
    };

    const auto got = j.connection.download (order.installer.url, file, size, progress);

    if (j.connection.cancelled)
    {
        // A cancelled download leaves no partial file behind and reports nothing, because stopJob
        // has outdated this job's messages.
        folder.deleteRecursively();
        return;
    }

    if (got.status != 200 || got.error.isNotEmpty())
    {
        folder.deleteRecursively();
        unfinished (got.error);
        return;
    }

    // Queued before the hashing below, so the card can show the new step while this thread works.
    // Messages arrive in the order they were posted, so this cannot overwrite the result.
    post (j, [] (UpdateChecker& c)
    {
        c.state = verifying;
        c.showCard();
    });

    if (matchesListed (file, order.installer))
    {
        // The lock goes with the path: the checker holds the folder for as long as it offers the installer.
        post (j, [path = file.getFullPathName(), lock = made.lock] (UpdateChecker& c)
        {
            c.installerPath = path;
            c.installerLock = lock;
            c.state = readyToInstall;
            c.showCard();
        });
    }
    else
    {
        folder.deleteRecursively();
        post (j, [] (UpdateChecker& c) { c.hashRefused(); });
    }
}

// The file may have sat on disk for a while between the download and the user's click, so it is
// measured and hashed again. No cancel test is needed: after a stop, post's message is dropped.
void UpdateChecker::runOpen (Job& j, const juce::String& path, const Installer& listed)
{
    const auto matches = matchesListed (juce::File (path), listed);
    post (j, [matches, path] (UpdateChecker& c) { c.installerChecked (matches, path); });
}

} // namespace quorvane::update
