#pragma once

#include <juce_graphics/juce_graphics.h>

struct _XDisplay;

// The X server as a second client sees it. The plug-in draws through its own copy of JUCE, so
// its windows and pixels are only visible here, never through the host's components. Make it
// before anything else talks to X.
class DisplayServer
{
public:
    DisplayServer();
    ~DisplayServer();

    bool isOpen() const { return display != nullptr; }

    // Top-level windows (hidden ones included) that name this process as theirs, as every JUCE
    // window does; other processes on the same server do not count.
    int topLevelWindowsOfThisProcess() const;

    // What the screen shows of an area of a window (in its own pixels), the windows embedded in it
    // included; only the part that lies on the screen, as the server keeps no pixels elsewhere.
    juce::Image captureVisible (void* nativeWindow, juce::Rectangle<int> area) const;

private:
    _XDisplay* display = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DisplayServer)
};
