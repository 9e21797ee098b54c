#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// A bare X server has no window manager, so JUCE's window-type properties name atoms that do not
// exist; Xlib's default handler ends the process over that, where a host's handler lets it pass.
inline void passXErrorsAsAHostDoes()
{
    using ErrorHandler = int (*) (void*, void*);
    static juce::DynamicLibrary xlib ("libX11.so.6");
    static const bool installed = [] {
        auto* setHandler = (ErrorHandler (*) (ErrorHandler)) xlib.getFunction ("XSetErrorHandler");
        if (setHandler != nullptr)
            setHandler ([] (void*, void*) { return 0; });
        return setHandler != nullptr;
    }();
    ASSERT_TRUE (installed);
}
