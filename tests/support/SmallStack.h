#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The stack of a frugal host's worker thread, on which deep recursion runs out first.
constexpr size_t kSmallStackBytes = 512 * 1024;

// Runs work to its end on a new thread with a stack of kSmallStackBytes; false when no such thread
// could start.
inline bool runOnSmallStack (std::function<void()> work)
{
    struct Worker : juce::Thread
    {
        explicit Worker (std::function<void()> w) : juce::Thread ("small stack", kSmallStackBytes), work (std::move (w)) {}
        void run() override { work(); }
        std::function<void()> work;
    };

    Worker worker (std::move (work));
    if (! worker.startThread())
        return false;

    return worker.waitForThreadToExit (-1);
}
