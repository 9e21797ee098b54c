#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace updatelist
{

// Key files hold one line of lower-case hexadecimal digits.
std::optional<std::vector<unsigned char>> readHexKey (const juce::File& file, size_t bytes);

// Writes a new key file with the given permission bits; refuses to replace an existing file, and
// leaves none behind when it cannot write it whole.
bool writeHexKey (const juce::File& file, const unsigned char* key, size_t bytes, int mode);

} // namespace updatelist
