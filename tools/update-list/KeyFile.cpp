/*
 * Turns key bytes into a text file of hexadecimal digits and back, refusing text that is not
 * exactly two digits for each expected byte.
 */
#include "KeyFile.h"

#include "SafeFiles.h"

namespace updatelist
{

std::optional<std::vector<unsigned char>> readHexKey (const juce::File& file, size_t bytes)
{
    const auto text = file.loadFileAsString().trim();

    if (static_cast<size_t> (text.length()) != bytes * 2 || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;

    std::vector<unsigned char> key (bytes);

    // Byte i comes from digits 2i and 2i + 1, high half first: "1f" gives 31.
    for (size_t i = 0; i < bytes; ++i)
        key[i] = static_cast<unsigned char> (text.substring (static_cast<int> (i * 2), static_cast<int> (i * 2 + 2)).getHexValue32());

    return key;
}

bool writeHexKey (const juce::File& file, const unsigned char* key, size_t bytes, int mode)
{
    const auto line = juce::String::toHexString (key, static_cast<int> (bytes), 0) + "\n";
    return writeNewFile (file, line.toRawUTF8(), line.getNumBytesAsUTF8(), mode);
}

} // namespace updatelist
