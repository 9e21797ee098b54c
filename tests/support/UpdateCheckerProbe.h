#pragma once

#include "update/UpdateCard.h"
#include "update/UpdateChecker.h"

namespace quorvane::update
{

// What the tests read of a checker and its card, and the few cases they arrange that no real
// update list can reach.
struct UpdateCheckerProbe
{
    using Overlay = UpdateChecker::Overlay;

    explicit UpdateCheckerProbe (UpdateChecker& c) : checker (c) {}

    int state() const { return checker.state; }
    juce::String installerPath() const { return checker.installerPath; }
    std::int64_t downloadedBytes() const { return checker.downloadedBytes; }
    double downloadFraction() const { return checker.downloadFraction; }
    bool jobRunning() const { return checker.job != nullptr && checker.job->isThreadRunning(); }
    Overlay* card() const { return checker.card.get(); }

    juce::Label& title() const { return card()->title; }
    juce::Label& body() const { return card()->body; }
    juce::Label& progressText() const { return card()->progressText; }
    juce::TextEditor& notes() const { return card()->notes; }
    Overlay::Bar& bar() const { return card()->bar; }
    juce::TextButton& primary() const { return card()->primary; }
    juce::TextButton& secondary() const { return card()->secondary; }
    juce::Rectangle<int> cardArea() const { return card()->cardArea; }

    // Shows the card in a state with the given release, installer, progress and failure texts.
    void show (int state, const Release& release = {}, const Installer& installer = {}, std::int64_t bytes = 0,
               const juce::String& errorTitle = {}, const juce::String& errorBody = {})
    {
        checker.latest = release;
        checker.installer = installer;
        checker.downloadedBytes = bytes;
        checker.downloadFraction = installer.size < 1 ? 0.0 : (double) bytes / (double) installer.size;
        checker.errorTitle = errorTitle;
        checker.errorBody = errorBody;
        checker.state = state;
        checker.showCard();
    }

    void checked (const Verdict& verdict, const juce::String& platformKey, const std::optional<Version>& osVersion)
    {
        checker.checked (verdict, platformKey, osVersion);
    }

    // A list's installer address always passes its own hosts; forgetting them shows the refusal.
    void forgetAllowedHosts() { checker.allowedHosts.clear(); }

    UpdateChecker& checker;
};

} // namespace quorvane::update
