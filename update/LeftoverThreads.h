#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace quorvane::update
{

// Worker threads that were told to exit but are still blocked where no cancel reaches them (a
// connection waiting out libcurl's own time-out). Killing one would abort the host, so each is
// kept until it ends on its own, and JUCE's shut-down waits for the rest: no worker code runs
// after the plug-in unloads.
class LeftoverThreads : public juce::DeletedAtShutdown
{
public:
    // Message thread: takes over a thread that has been told to exit.
    static void keep (std::unique_ptr<juce::Thread> thread);

    ~LeftoverThreads() override;

    JUCE_DECLARE_SINGLETON (LeftoverThreads, false)

private:
    LeftoverThreads() = default;

    std::vector<std::unique_ptr<juce::Thread>> threads;
};

} // namespace quorvane::update
