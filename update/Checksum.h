#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// SHA-256 of the file as 64 lower-case hexadecimal digits; empty when it cannot be opened.
juce::String sha256Of (const juce::File& file);

} // namespace quorvane::update
