#include "RemoveOnSignal.h"

#include <atomic>
#include <iterator>
#include <type_traits>

#include <unistd.h>

namespace render
{

namespace
{

constexpr int handled[] = { SIGINT, SIGTERM, SIGHUP };

// The handler may only read it, so it is set before the handler goes in and cleared after.
std::atomic<const char*> pendingPath { nullptr };

void removeThenRaise (int signal)
{
    if (const auto* path = pendingPath.load())
        ::unlink (path);

    // SA_RESETHAND has put back the default action: the signal ends the program once this returns.
    ::raise (signal);
}

} // namespace

RemoveOnSignal::RemoveOnSignal (const juce::File& file)
    : path (file.getFullPathName().toStdString())
{
    static_assert (std::extent_v<decltype (previous)> == std::size (handled));
    pendingPath = path.c_str();

    struct sigaction action {};
    action.sa_handler = removeThenRaise;
    action.sa_flags = SA_RESETHAND;
    sigemptyset (&action.sa_mask);

    for (const auto signal : handled)
        sigaddset (&action.sa_mask, signal);

    for (size_t i = 0; i < std::size (handled); ++i)
    {
        sigaction (handled[i], nullptr, &previous[i]);

        if (previous[i].sa_handler != SIG_IGN)
            sigaction (handled[i], &action, nullptr);
    }
}

RemoveOnSignal::~RemoveOnSignal()
{
    for (size_t i = 0; i < std::size (handled); ++i)
        sigaction (handled[i], &previous[i], nullptr);

    pendingPath = nullptr;
}

} // namespace render
