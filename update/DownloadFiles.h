#pragma once

#include "update/FolderLock.h"
#include "update/Version.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace quorvane::update
{

// "Quorvane Updates" inside the temporary folder, where every installer download goes.
juce::File downloadsRoot();

// Makes the downloads root, private to this user, when it is missing. Empty when it is this
// user's own folder that nobody else can change, else why nothing may be downloaded into it.
juce::String refusedDownloadsRoot();

// Removes the download folders of earlier attempts for this product, except those another
// checker holds.
void deleteEarlierDownloadFolders (const juce::String& productKey);

// One download's folder and the lock that keeps other checkers' clean-up away from it; shared,
// since it travels with the job's messages to the checker that keeps the verified installer.
struct DownloadFolder
{
    juce::File folder;
    std::shared_ptr<FolderLock> lock;
};

// A new, empty folder for one download, private to this user and locked.
DownloadFolder makeDownloadFolder (const juce::String& productKey);

juce::String installerFileName (const juce::String& productKey, const Version& version,
                                const juce::String& platformKey);

namespace core_detail
{
// Tests only: puts the downloads under another folder; an empty File restores the real one.
void overrideDownloadsRoot (const juce::File& root);
} // namespace core_detail

} // namespace quorvane::update
