/*
 * Shared helpers for the effect ports: fixed-width text, capability answers, and saving and
 * loading parameters as a plain array of floats. writeChunk and readChunk use the same index
 * order, so what one stores the other restores.
 */
#include "engine/PortCommon.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quorvane::fxports::detail
{

// dest needs width + 1 bytes. "Default" at width 24 copies 7 bytes and zeroes the other 18.
// memmove allows text and dest to overlap.
void writeText (char* dest, const char* text, std::size_t width) noexcept
{
    std::size_t count = 0;
    while (count < width && text[count] != '\0')
        ++count;
    std::memmove (dest, text, count);
    std::memset (dest + count, 0, width - count + 1);
}

void writeDisplay (char* dest, double value) noexcept
{
    // Long numbers are cut, not rounded to fit: 1234567.891 formats as "1234567.89" and is
    // delivered as "1234567.".
    char formatted[64] {};
    std::snprintf (formatted, sizeof (formatted), "%.2f", value);
    writeText (dest, formatted, kParameterTextLength);
}

CanDoSet standardCanDos()
{
    return { "plugAsChannelInsert", "plugAsSend", "x2in2out" };
}

int canDoAnswer (const CanDoSet& canDos, const char* text) noexcept
{
    // The set's transparent comparison looks up the view without building a std::string.
    return canDos.find (std::string_view (text)) != canDos.end() ? 1 : -1;
}

int writeChunk (PortEffect& port, void** data) noexcept
{
    const auto count = static_cast<std::size_t> (port.numParams);
    auto* values = static_cast<float*> (std::calloc (count, sizeof (float)));
    *data = values;
    // On a failed allocation the caller gets a null pointer and size 0; otherwise it owns the
    // block and releases it with std::free.
    if (values == nullptr)
        return 0;

    for (std::size_t k = 0; k < count; ++k)
        values[k] = port.getParameter (static_cast<int> (k));
    return static_cast<int> (count * sizeof (float));
}

void readChunk (PortEffect& port, const void* data) noexcept
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    for (int k = 0; k < port.numParams; ++k)
    {
        float value = 0.0f;
        // memcpy lets the block start at any address, aligned for float or not.
        std::memcpy (&value, bytes + static_cast<std::size_t> (k) * sizeof (float), sizeof (float));
        port.setParameter (k, std::clamp (value, 0.0f, 1.0f));
    }
}

} // namespace quorvane::fxports::detail
