#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Clicks and keys sent through the X server's test extension, so they reach the windows as a
// user's do: the server moves its keyboard focus and delivers the events to the window that has it.
// The libraries are loaded at run time, as their headers' macros clash with JUCE's names.
class XTestInput
{
public:
    XTestInput()
    {
        openDisplay = (Display* (*) (const char*)) x11.getFunction ("XOpenDisplay");
        closeDisplay = (int (*) (Display*)) x11.getFunction ("XCloseDisplay");
        flush = (int (*) (Display*, int)) x11.getFunction ("XSync");
        keycodeOf = (unsigned char (*) (Display*, unsigned long)) x11.getFunction ("XKeysymToKeycode");
        motion = (int (*) (Display*, int, int, int, unsigned long)) xtst.getFunction ("XTestFakeMotionEvent");
        button = (int (*) (Display*, unsigned int, int, unsigned long)) xtst.getFunction ("XTestFakeButtonEvent");
        key = (int (*) (Display*, unsigned int, int, unsigned long)) xtst.getFunction ("XTestFakeKeyEvent");

        if (openDisplay != nullptr && closeDisplay != nullptr && flush != nullptr && keycodeOf != nullptr
            && motion != nullptr && button != nullptr && key != nullptr)
            display = openDisplay (nullptr);
    }

    ~XTestInput()
    {
        if (display != nullptr)
            closeDisplay (display);
    }

    bool ready() const { return display != nullptr; }

    // A left click in the middle of the component, at its place on screen.
    void click (const juce::Component& c)
    {
        const auto centre = c.getScreenBounds().getCentre();
        motion (display, -1, centre.x, centre.y, 0);
        button (display, 1, 1, 0);
        button (display, 1, 0, 0);
        flush (display, 0);
    }

    // The X key symbols, pressed in order and released in reverse, as a chord is typed.
    void type (std::initializer_list<unsigned long> keysyms)
    {
        for (const auto sym : keysyms)
            key (display, keycodeOf (display, sym), 1, 0);

        for (auto it = std::rbegin (keysyms); it != std::rend (keysyms); ++it)
            key (display, keycodeOf (display, *it), 0, 0);

        flush (display, 0);
    }

    static constexpr unsigned long kEscape = 0xff1b, kControl = 0xffe3, kZ = 0x007a;

private:
    struct Display;

    juce::DynamicLibrary x11 { "libX11.so.6" }, xtst { "libXtst.so.6" };
    Display* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (Display*) = nullptr;
    int (*flush) (Display*, int) = nullptr;
    unsigned char (*keycodeOf) (Display*, unsigned long) = nullptr;
    int (*motion) (Display*, int, int, int, unsigned long) = nullptr;
    int (*button) (Display*, unsigned int, int, unsigned long) = nullptr;
    int (*key) (Display*, unsigned int, int, unsigned long) = nullptr;
    Display* display = nullptr;
};
