#include "KeyFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace updatelist
{

std::optional<std::vector<unsigned char>> readHexKey (const juce::File& file, size_t bytes)
{
    const auto text = file.loadFileAsString().trim();

    if (static_cast<size_t> (text.length()) != bytes * 2 || ! text.containsOnly ("0123456789abcdefABCDEF"))
        return std::nullopt;

    std::vector<unsigned char> key (bytes);

    for (size_t i = 0; i < bytes; ++i)
        key[i] = static_cast<unsigned char> (text.substring (static_cast<int> (i * 2), static_cast<int> (i * 2 + 2)).getHexValue32());

    return key;
}

bool writeHexKey (const juce::File& file, const unsigned char* key, size_t bytes, int mode)
{
    // O_EXCL with the mode given here, so a private key is never readable by others, not even briefly.
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, mode);

    if (fd < 0)
        return false;

    const auto line = juce::String::toHexString (key, static_cast<int> (bytes), 0) + "\n";
    const auto* data = line.toRawUTF8();
    const auto length = std::strlen (data);
    const auto written = ::write (fd, data, length);
    const auto closed = ::close (fd);
    return written == static_cast<ssize_t> (length) && closed == 0;
}

} // namespace updatelist
