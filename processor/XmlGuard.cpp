#include "processor/XmlGuard.h"

#include <string_view>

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

bool hasNoInstructionInContent (const void* data, std::size_t size) noexcept
{
    std::string_view text (static_cast<const char*> (data), size);
    text = text.substr (0, text.find ('\0'));

    // The prologue may hold the declaration, comments and instructions; the root starts at the
    // first '<' that opens none of them.
    for (std::size_t at = text.find ('<'); at != std::string_view::npos; at = text.find ('<', at + 1))
    {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';

        if (next == '?' || next == '!')
        {
            const auto end = text.find (next == '?' ? "?>" : ">", at + 2);

            if (end == std::string_view::npos)
                return true;

            at = end;
            continue;
        }

        return text.find ("<?", at) == std::string_view::npos;
    }

    return true;
}

bool hasOnlyPlainEntities (const void* data, std::size_t size) noexcept
{
    std::string_view text (static_cast<const char*> (data), size);
    text = text.substr (0, text.find ('\0'));

    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };
    const auto isHexDigit = [&] (char c) { return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); };

    for (auto at = text.find ('&'); at != std::string_view::npos; at = text.find ('&', at + 1))
    {
        const auto end = text.find (';', at);

        if (end == std::string_view::npos)
            return false;

        const auto name = text.substr (at + 1, end - at - 1);

        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
            continue;

        if (name.empty() || name[0] != '#')
            return false;

        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const auto digits = name.substr (hex ? 2 : 1);

        if (digits.empty() || digits.size() > (hex ? 6u : 7u))
            return false;

        for (const char c : digits)
            if (! (hex ? isHexDigit (c) : isDigit (c)))
                return false;
    }

    return true;
}

bool hasNoLongExponent (const void* data, std::size_t size) noexcept
{
    const auto* text = static_cast<const char*> (data);
    const auto isDigit = [] (char c) { return c >= '0' && c <= '9'; };

    for (std::size_t i = 1; i < size && text[i] != 0; ++i)
    {
        if ((text[i] != 'e' && text[i] != 'E') || ! (isDigit (text[i - 1]) || text[i - 1] == '.'))
            continue;

        auto j = i + 1;
        if (j < size && (text[j] == '-' || text[j] == '+'))
            ++j;
        while (j < size && text[j] == '0')
            ++j;

        std::size_t significant = 0;
        while (j < size && isDigit (text[j]))
            ++significant, ++j;

        if (significant > 6)
            return false;
    }

    return true;
}

bool isSafeXmlText (const void* data, std::size_t size) noexcept
{
    return isWellFormedUtf8 (data, size) && hasNoInstructionInContent (data, size) && hasOnlyPlainEntities (data, size);
}

} // namespace clx
