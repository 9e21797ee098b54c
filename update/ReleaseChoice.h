#pragma once

#include "update/Manifest.h"

#include <optional>

namespace quorvane::update
{

// What an update list means for this product, version, platform and operating system.
struct Verdict
{
    enum Kind
    {
        upToDate = 0,
        updateAvailable = 1,
        notListed = 2,
        noInstaller = 3,
        needsNewerOs = 4
    };

    int kind = notListed;
    Version current;
    Release release;
    Installer installer;
};

Verdict evaluate (const Manifest& manifest, const juce::String& productKey, const Version& current,
                  const juce::String& platformKey, const std::optional<Version>& osVersion);

} // namespace quorvane::update
