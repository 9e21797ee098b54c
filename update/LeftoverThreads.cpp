#include "update/LeftoverThreads.h"

#include <algorithm>

namespace quorvane::update
{

JUCE_IMPLEMENT_SINGLETON (LeftoverThreads)

void LeftoverThreads::keep (std::unique_ptr<juce::Thread> thread)
{
    auto& kept = getInstance()->threads;

    // Those that have ended since go now.
    kept.erase (std::remove_if (kept.begin(), kept.end(), [] (const auto& t) { return ! t->isThreadRunning(); }),
                kept.end());
    kept.push_back (std::move (thread));
}

LeftoverThreads::~LeftoverThreads()
{
    // As long as they take: libcurl's time-outs end every wait.
    for (const auto& thread : threads)
        thread->waitForThreadToExit (-1);

    clearSingletonInstance();
}

} // namespace quorvane::update
