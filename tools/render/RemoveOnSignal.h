#pragma once

#include <juce_core/juce_core.h>

#include <csignal>
#include <string>

namespace render
{

// While one lives, SIGINT, SIGTERM or SIGHUP first removes the file, then ends the program as the
// signal would have, so that an interrupted render leaves no half-written file behind. A signal
// the program was started to ignore (nohup, a background job) stays ignored.
class RemoveOnSignal
{
public:
    explicit RemoveOnSignal (const juce::File& file);
    ~RemoveOnSignal();

    RemoveOnSignal (const RemoveOnSignal&) = delete;
    RemoveOnSignal& operator= (const RemoveOnSignal&) = delete;

private:
    std::string path;
    struct sigaction previous[3];
};

} // namespace render
