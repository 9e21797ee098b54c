/*
 * Talks to the X server on a connection of its own, apart from the plug-in's, to see what is
 * really on screen. The constructor opens the connection and the destructor closes it; the two
 * queries in between need it to be open. One counts this process's top-level windows, the other
 * copies a window's area as it appears on the screen.
 */
#include "DisplayServer.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace
{
// Xlib's default handler ends the process. Returning lets the failed call report its status
// instead, for example when a window vanishes between being listed and being asked for its process
// id.
int ignoreError (Display*, XErrorEvent*)
{
    return 0;
}

// What a host application does before anything talks to X: Xlib safe on several threads (the
// plug-in's JUCE starts on a thread of its own), and errors reported rather than fatal.
Display* openAsAHostDoes()
{
    // XInitThreads has to come before other Xlib calls; the static runs it once per process and
    // keeps its result.
    static const bool threaded = XInitThreads() != 0;
    XSetErrorHandler (ignoreError);
    return threaded ? XOpenDisplay (nullptr) : nullptr;
}
} // namespace

DisplayServer::DisplayServer() : display (openAsAHostDoes()) {}

DisplayServer::~DisplayServer()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

int DisplayServer::topLevelWindowsOfThisProcess() const
{
    // Sends pending requests and waits until the server has handled them, so the answer is up to
    // date.
    XSync (display, False);
    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    // -1 means the query failed, which a caller can tell from 0 windows.
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return -1;

    int ours = 0;

    for (unsigned int i = 0; i < count; ++i)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* value = nullptr;

        if (XGetWindowProperty (display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                &remaining, &value)
                == Success
            && value != nullptr)
        {
            // Xlib hands out 32-bit properties as unsigned long, even where that type has 64 bits,
            // so the value must be read at that width.
            if (items == 1 && format == 32 && *reinterpret_cast<unsigned long*> (value) == (unsigned long) getpid())
                ++ours;

            XFree (value);
        }
    }

    if (children != nullptr)
        XFree (children);

    return ours;
}

juce::Image DisplayServer::captureVisible (void* nativeWindow, juce::Rectangle<int> area) const
{
    XSync (display, False);
    const auto root = DefaultRootWindow (display);
    int left = 0, top = 0;
    Window child = 0;

    if (XTranslateCoordinates (display, (Window) (juce::pointer_sized_uint) nativeWindow, root, 0, 0, &left, &top,
                               &child)
        == 0)
        return {};

    const juce::Rectangle<int> screen (DisplayWidth (display, DefaultScreen (display)),
                                       DisplayHeight (display, DefaultScreen (display)));
    // XGetImage fails on a rectangle that leaves the root window, so the area is clipped first. A
    // window at x = 100 with an area 960 wide on a screen of 1024 yields 924 columns, so the
    // result can be smaller than asked for.
    const auto visible = area.translated (left, top).getIntersection (screen);

    if (visible.isEmpty())
        return {};

    // Reading from the root window also picks up other windows lying on top of this one.
    auto* pixels = XGetImage (display, root, visible.getX(), visible.getY(), (unsigned int) visible.getWidth(),
                              (unsigned int) visible.getHeight(), AllPlanes, ZPixmap);

    if (pixels == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, visible.getWidth(), visible.getHeight(), false);

    for (int y = 0; y < visible.getHeight(); ++y)
        for (int x = 0; x < visible.getWidth(); ++x)
        {
            // Takes the pixel as 0xRRGGBB: 0xFF8040 gives 255, 128 and 64, as each cast keeps the
            // low eight bits.
            const auto p = XGetPixel (pixels, x, y);
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8), (juce::uint8) p));
        }

    XDestroyImage (pixels);
    return image;
}
