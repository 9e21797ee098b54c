#pragma once

#include "update/Version.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

namespace quorvane::update
{

// One installer of a release for one platform.
struct Installer
{
    juce::String url;
    std::int64_t size = 0;
    juce::String sha256;
    juce::String minOs;
};

// One product entry of the update list.
struct Release
{
    juce::String product;
    juce::String name;
    juce::String notes;
    juce::String page;
    Version version;
    std::map<juce::String, Installer> platforms;
};

// A verified update-list payload.
struct Manifest
{
    juce::String issued;
    juce::StringArray allowedHosts;
    std::map<juce::String, Release> products;
};

enum class Refusal
{
    none = 0,
    notManifest = 1,
    notSigned = 2,
    badSignature = 3,
    badContent = 4
};

// The result of reading an update list; only the message reaches the user.
struct Opened
{
    Refusal refusal = Refusal::none;
    juce::String message;
    Manifest manifest;
};

} // namespace quorvane::update
