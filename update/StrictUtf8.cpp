#include "update/StrictUtf8.h"

#include <cstdint>

namespace quorvane::update
{

namespace
{
// The smallest code point of each sequence length; anything below is an overlong form.
constexpr std::uint32_t kShortest[] = { 0, 0, 0x80, 0x800, 0x10000 };

// The length of the multi-byte sequence that a lead byte starts, 0 for a byte that starts none.
size_t sequenceLength (unsigned char lead)
{
    if ((lead & 0xe0) == 0xc0)
        return 2;

    if ((lead & 0xf0) == 0xe0)
        return 3;

    return (lead & 0xf8) == 0xf0 ? 4 : 0;
}

bool isContinuation (unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

bool isScalarValue (std::uint32_t codePoint)
{
    return codePoint <= 0x10ffff && (codePoint < 0xd800 || codePoint > 0xdfff);
}

// The length of the valid sequence at the start of the size bytes, 0 when there is none.
size_t validSequence (const unsigned char* bytes, size_t size)
{
    if (bytes[0] < 0x80)
        return 1;

    const auto length = sequenceLength (bytes[0]);

    if (length == 0 || length > size)
        return 0;

    std::uint32_t codePoint = bytes[0] & (0x7fu >> length);

    for (size_t k = 1; k < length; ++k)
    {
        if (! isContinuation (bytes[k]))
            return 0;

        codePoint = (codePoint << 6) | (bytes[k] & 0x3fu);
    }

    return codePoint >= kShortest[length] && isScalarValue (codePoint) ? length : 0;
}
} // namespace

bool isStrictUtf8 (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);

    for (size_t i = 0; i < size;)
    {
        const auto length = validSequence (bytes + i, size - i);

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}

std::optional<juce::String> strictUtf8Text (const juce::MemoryBlock& bytes)
{
    if (! isStrictUtf8 (bytes.getData(), bytes.getSize()))
        return std::nullopt;

    return bytes.toString();
}

} // namespace quorvane::update
