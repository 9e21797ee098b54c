#pragma once

#include <juce_core/juce_core.h>

namespace updatelist
{

// True when both names lead to one existing file (same device and inode), whatever links or
// dot segments the names go through.
bool sameFile (const juce::File& a, const juce::File& b);

// Creates the file, which must not exist yet, with the given permission bits and the bytes; a
// file that cannot be written whole is removed again.
bool writeNewFile (const juce::File& file, const void* data, size_t size, int mode);

// Writes the bytes to a temporary file beside the target and renames it over the target, so the
// target holds either all of the new bytes or whatever it held before.
bool replaceWhole (const juce::File& target, const juce::MemoryBlock& bytes);

} // namespace updatelist
