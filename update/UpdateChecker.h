#pragma once

#include "update/Connection.h"
#include "update/Manifest.h"
#include "update/ReleaseChoice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace quorvane::update
{

class FolderLock;

// "Check for updates…": fetches the signed update list, and when the user agrees downloads,
// verifies and opens the installer, showing every step on a card over the host component.
// Network, file and hash work runs in one worker job at a time; everything else, the card
// included, runs on the message thread.
class UpdateChecker : public juce::ComponentListener
{
public:
    enum State : int
    {
        hidden = 0,
        checking = 1,
        upToDate = 2,
        updateAvailable = 3,
        downloading = 4,
        verifying = 5,
        readyToInstall = 6,
        installerOpen = 7,
        failed = 8
    };

    class Overlay;
    struct Job;

    UpdateChecker (const juce::String& productId, const juce::String& currentVersion, juce::Component& host,
                   juce::LookAndFeel* lookAndFeel);
    ~UpdateChecker() override;

    void checkNow();

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    // The card's right-hand button.
    void primaryClicked();

    // The card's secondary button and Escape: a busy state stops its job first.
    void closeCard();

    // The update list's own address: https, a clean authority, port 443 or none; its host trusts itself.
    static bool urlAllowedForManifest (const juce::String& url);

private:
    // Copies a job works on, taken on the message thread when it starts.
    struct CheckOrder
    {
        juce::String address;
        std::array<unsigned char, 32> publicKey{};
        juce::String platformKey;
        std::optional<Version> osVersion;
        juce::String productKey;
        Version current;
    };

    struct DownloadOrder
    {
        Installer installer;
        juce::String productKey;
        Version version;
        juce::String platformKey;
        bool allowed = false;
    };

    static bool isBusy (int s) noexcept;

    void showCard();
    void checked (const Verdict& verdict, const juce::String& platformKey, const std::optional<Version>& osVersion);
    void startDownload();
    void openInstaller();
    void installerChecked (bool matches, const juce::String& path);
    void openDownloadPage();
    void hashRefused();
    void showProgress (std::int64_t bytes, std::int64_t size);
    void fail (const juce::String& title, const juce::String& body);

    void startJob (std::function<void (Job&)> fn);
    void stopJob();

    // Worker thread: the job bodies. They reach the checker only through the job's own weak
    // reference in post, since a stopped job may outlive it.
    static void runCheck (Job& job, const CheckOrder& order);
    static void runDownload (Job& job, const DownloadOrder& order);
    static void runOpen (Job& job, const juce::String& path, const Installer& listed);
    static void post (Job& job, std::function<void (UpdateChecker&)> fn);

    juce::String productKey;
    juce::String currentVersion;
    juce::Component& host;
    juce::LookAndFeel* lookAndFeel;
    int state = hidden;
    Release latest;
    Installer installer;
    juce::StringArray allowedHosts;
    juce::String installerPath;
    // Keeps the verified installer's folder from other checkers' clean-up until this one lets it go.
    std::shared_ptr<FolderLock> installerLock;
    double downloadFraction = 0.0;
    std::int64_t downloadedBytes = 0;
    juce::String errorTitle;
    juce::String errorBody;
    std::unique_ptr<Overlay> card;
    std::unique_ptr<Job> job;
    int jobGeneration = 0;
    juce::WeakReference<UpdateChecker>::Master masterReference;
    juce::WeakReference<UpdateChecker>::SharedRef sharedSelf;

    friend class juce::WeakReference<UpdateChecker>;
    // Tests read the state and arrange the cases no real update list can reach.
    friend struct UpdateCheckerProbe;

    JUCE_DECLARE_NON_COPYABLE (UpdateChecker)
};

// One worker job on its own thread; the message thread may cancel its connection at any time.
struct UpdateChecker::Job : public juce::Thread
{
    Job (std::function<void (Job&)> body, int jobGeneration, juce::WeakReference<UpdateChecker>::SharedRef checker);

    void run() override;

    std::function<void (Job&)> fn;
    int generation;
    juce::WeakReference<UpdateChecker>::SharedRef owner;
    Connection connection;
};

} // namespace quorvane::update
