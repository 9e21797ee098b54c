#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

class UpdateChecker
{
public:
    // The update list's own address: https, a clean authority, port 443 or none; its host trusts itself.
    static bool urlAllowedForManifest (const juce::String& url);
};

} // namespace quorvane::update
