#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// Linux: hands a file or an address to the desktop's opener, xdg-open, as its one argument,
// without a shell. True when the opener exited with 0, or is still running after a short wait
// (a handler that stays in the foreground); false when it could not start or failed.
bool openWithDesktop (const juce::String& target);

} // namespace quorvane::update
