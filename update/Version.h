#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace quorvane::update
{

// A dotted release number such as 1.2.0; 1 to 4 parts of at most six digits each.
struct Version
{
    std::vector<int> parts;

    static std::optional<Version> parse (const juce::String& text);

    // -1, 0 or +1; missing parts count as 0, so 1.0 equals 1.0.0.
    int compare (const Version& other) const;

    juce::String toString() const;
};

} // namespace quorvane::update
