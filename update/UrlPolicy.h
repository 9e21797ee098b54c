#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// True when the address is https on port 443 (or none), holds no control character or space, and
// has a clean authority whose lower-cased host is one of allowedHosts (compared exactly).
bool urlAllowed (const juce::String& url, const juce::StringArray& allowedHosts);

} // namespace quorvane::update
