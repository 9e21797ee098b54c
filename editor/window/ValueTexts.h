#pragma once

#include <juce_core/juce_core.h>

namespace clx
{
// A level as the window prints it: one decimal, a plus sign above zero, then " DB".
juce::String db (double v);

// A frequency as the window prints it: whole hertz below 1 kHz, else kilohertz with one or two decimals.
juce::String hz (double f);
} // namespace clx
