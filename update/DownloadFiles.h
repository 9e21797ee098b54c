#pragma once

#include "update/Version.h"

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// "Quorvane Updates" inside the temporary folder, where every installer download goes.
juce::File downloadsRoot();

// Removes the download folders of earlier attempts for this product.
void deleteEarlierDownloadFolders (const juce::String& productKey);

// A new, empty folder for one download.
juce::File makeDownloadFolder (const juce::String& productKey);

juce::String installerFileName (const juce::String& productKey, const Version& version,
                                const juce::String& platformKey);

namespace core_detail
{
// Tests only: puts the downloads under another folder; an empty File restores the real one.
void overrideDownloadsRoot (const juce::File& root);
} // namespace core_detail

} // namespace quorvane::update
