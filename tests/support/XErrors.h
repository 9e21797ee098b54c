#pragma once

#include <juce_core/juce_core.h>

// A plug-in's JUCE leaves X errors to the host, which reports them rather than exiting on them. A
// bare X server lacks the window-manager atoms that JUCE names on its windows, so without this the
// first desktop window ends the test run. True once the handler is in place.
inline bool ignoreXErrorsAsAHostDoes()
{
    using ErrorHandler = int (*) (void*, void*);
    static juce::DynamicLibrary xlib ("libX11.so.6");
    static const bool installed = []
    {
        auto* setHandler = (ErrorHandler (*) (ErrorHandler)) xlib.getFunction ("XSetErrorHandler");

        if (setHandler != nullptr)
            setHandler ([] (void*, void*) { return 0; });

        return setHandler != nullptr;
    }();
    return installed;
}
