#include "processor/Utf8.h"

#include <cstdint>

namespace clx
{

namespace
{

// The number of continuation bytes a lead byte announces, or -1 for a byte that cannot lead.
int continuationsAfter (std::uint8_t lead) noexcept
{
    if (lead < 0x80) return 0;
    if (lead < 0xc2) return -1;
    if (lead < 0xe0) return 1;
    if (lead < 0xf0) return 2;
    if (lead < 0xf5) return 3;
    return -1;
}

} // namespace

bool isWellFormedUtf8 (const void* data, std::size_t size) noexcept
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    std::size_t i = 0;

    while (i < size && bytes[i] != 0)
    {
        const int extra = continuationsAfter (bytes[i]);

        if (extra < 0 || (std::size_t) extra >= size - i)
            return false;

        for (int k = 1; k <= extra; ++k)
            if ((bytes[i + (std::size_t) k] & 0xc0) != 0x80)
                return false;

        i += (std::size_t) extra + 1;
    }

    return true;
}

} // namespace clx
