#pragma once

#include "update/Version.h"

namespace quorvane::update
{

// The running system's version, from the last number in its name; none when it has no number.
std::optional<Version> thisOsVersion();

namespace core_detail
{
std::optional<Version> versionInOsName (const juce::String& osName);
} // namespace core_detail

} // namespace quorvane::update
