#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace juce
{
// JUCE's own step of the message loop; the build has no modal loops, so no runDispatchLoopUntil.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Runs the message loop on this (the message) thread until done() or the time-out; true when done.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

// Runs the message loop for a while, whatever happens.
inline void pumpFor (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

// Runs the message loop until the calls posted so far have run, as a marker posted after them has;
// true when it has.
inline bool runPostedCalls (int timeoutMs = 2000)
{
    auto reached = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([reached] { *reached = true; });
    return pumpUntil ([reached] { return *reached; }, timeoutMs);
}
