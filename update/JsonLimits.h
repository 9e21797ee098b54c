#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// juce::String steps past the end of invalid UTF-8; juce::JSON recurses once per nesting level,
// accumulates integers without an overflow check and reads on past the end after a minus sign
// with no digit. Text from the network is screened for all four before it is parsed.
bool jsonWithinLimits (const juce::String& text);

// juce::JSON::parse of text that passes jsonWithinLimits, else a void var.
juce::var parseLimitedJson (const juce::String& text);

} // namespace quorvane::update
