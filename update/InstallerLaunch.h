#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// Hands a verified installer to the operating system; empty on success, else the error text.
juce::String launchInstaller (const juce::File& installer);

} // namespace quorvane::update
