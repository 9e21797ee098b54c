#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// The update list's key for this build's installers.
#if JUCE_MAC
inline constexpr const char* kPlatformKey = "mac-universal";
#elif JUCE_WINDOWS
inline constexpr const char* kPlatformKey = "win-x64";
#else
inline constexpr const char* kPlatformKey = "linux-x64";
#endif

// The operating system's name as the update card words it, for a platform key.
juce::String osWordFor (const juce::String& platformKey);

} // namespace quorvane::update
