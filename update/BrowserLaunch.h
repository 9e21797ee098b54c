#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// Opens an https address in the user's default browser; false when nothing could be started.
bool openInBrowser (const juce::String& address);

} // namespace quorvane::update
