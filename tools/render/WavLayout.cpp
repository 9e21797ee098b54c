/*
 * Finds a WAV file's sample format and the start of its samples by stepping from chunk to chunk,
 * reading only headers and the format fields. The walk ends once a format and a data chunk were
 * seen, in either order, or where the file or its RIFF size ends. An early return leaves whole
 * false, so check that before relying on dataStart.
 */
#include "WavLayout.h"

#include <algorithm>

namespace render
{

namespace
{

constexpr juce::int64 chunkHeaderSize = 8;
constexpr juce::int64 formatChunkSize = 16;     // the plain format chunk, all JUCE reads of it
constexpr juce::int64 extensibleChunkSize = 40; // with the sub-format that says float or integer
constexpr int floatFormat = 3;
constexpr int extensibleFormat = 0xfffe;

// Packs four letters little-endian, the order in which readInt delivers them, so names compare as
// integers.
int chunkName (const char* name)
{
    return (int) juce::ByteOrder::littleEndianInt (name);
}

void readFormat (juce::InputStream& stream, juce::int64 length, WavLayout& layout)
{
    const auto body = stream.getPosition();
    auto format = (int) (juce::uint16) stream.readShort();
    stream.setPosition (body + 14);
    layout.bitsPerSample = (int) (juce::uint16) stream.readShort();

    if (format == extensibleFormat && length >= extensibleChunkSize)
    {
        // An extensible chunk keeps its real format code in the first two bytes of the sub-format,
        // at offset 24.
        stream.setPosition (body + 24);
        format = (int) (juce::uint16) stream.readShort();
    }

    layout.isFloat = format == floatFormat;
}

} // namespace

WavLayout readLayout (juce::InputStream& stream)
{
    WavLayout layout;
    const auto size = stream.getTotalLength();
    stream.setPosition (0);
    const auto kind = stream.readInt();
    const auto riffSize = (juce::int64) (juce::uint32) stream.readInt();

    if (stream.readInt() != chunkName ("WAVE"))
        return layout;

    // JUCE stops where the RIFF size says; an RF64 file gives its size elsewhere.
    const auto end = kind == chunkName ("RIFF") ? std::min (size, chunkHeaderSize + riffSize) : size;
    bool format = false;
    bool data = false;

    for (juce::int64 at = stream.getPosition(); at < end && at + chunkHeaderSize <= size && ! (format && data);)
    {
        stream.setPosition (at);
        const auto type = stream.readInt();
        // Through uint32, so a length of 2 GiB or more stays positive.
        const auto length = (juce::int64) (juce::uint32) stream.readInt();
        const auto body = at + chunkHeaderSize;

        if (type == chunkName ("fmt "))
        {
            if (length < formatChunkSize || body + length > size)
                return layout;

            readFormat (stream, length, layout);
            format = true;
        }
        else if (type == chunkName ("data"))
        {
            layout.dataStart = body;
            data = true;
        }

        // Chunks are padded to even length: a body at 20 with length 5 puts the next header at 26.
        at = body + length + (length & 1);
    }

    layout.whole = format && data;
    return layout;
}

} // namespace render
