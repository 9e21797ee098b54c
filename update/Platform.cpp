/*
 * Picks the system's name by the key's prefix; any other key gives Windows.
 */
#include "update/Platform.h"

namespace quorvane::update
{

juce::String osWordFor (const juce::String& platformKey)
{
    if (platformKey.startsWith ("mac"))
        return "macOS";

    if (platformKey.startsWith ("linux"))
        return "Linux";

    return "Windows";
}

} // namespace quorvane::update
