#pragma once

#include <juce_core/juce_core.h>

namespace quorvane::update
{

// An advisory lock on one download folder, held from construction to destruction: while a
// checker holds it, no other checker's clean-up removes the folder. The system lets go of it
// when the holding process ends, crashed or not.
class FolderLock
{
public:
    // Tries once, without waiting; isHeld() tells whether it was taken.
    explicit FolderLock (const juce::File& folder);
    ~FolderLock();

    bool isHeld() const noexcept;

private:
    int handle = -1;

    JUCE_DECLARE_NON_COPYABLE (FolderLock)
};

} // namespace quorvane::update
