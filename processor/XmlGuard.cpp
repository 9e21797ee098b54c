#include "processor/XmlGuard.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <string_view>
#include <utility>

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

// The text JUCE sees: its strings end at the first zero byte.
std::string_view textBeforeZero (const void* data, std::size_t size) noexcept
{
    const std::string_view text (static_cast<const char*> (data), size);
    return text.substr (0, text.find ('\0'));
}

// JUCE's XmlIdentifierChars: below 160 only ASCII letters, digits and "_-:.", above it letters and digits.
bool isIdentifierChar (char32_t c) noexcept
{
    if (c < 160)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
            || c == ':' || c == '.';

    return juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) c);
}

// JUCE's XmlDocument walked over the text without building anything: where its reader recurses into
// an element's children, this counts one level more. Only the steps that decide where the next
// element starts are followed; JUCE's names are in the comments.
class NestingWalk
{
public:
    explicit NestingWalk (std::string_view textIn) noexcept : text (textIn) {}

    // parseDocumentElement: false when more than `limit` elements would be open at once.
    bool staysWithin (int limit) noexcept
    {
        skipSpace();

        if (outOfData || (startsWith ("<!DOCTYPE") && ! skipDoctype()))
            return true;

        skipSpace();

        if (outOfData || ! startsWith ("<") || readTag() != Tag::open)
            return true;

        for (int depth = 1; depth > 0;)
        {
            skipSpace();

            if (outOfData)
                return true;

            if (! startsWith ("<"))
                skipText();
            else if (startsWith ("</"))
                closeElement (depth);
            else if (startsWith ("<![CDATA["))
                skipPast ("]]>", 9);
            else if (const auto tag = readTag(); tag == Tag::missing)
                --depth;
            else if (tag == Tag::open && ++depth > limit)
                return false;
        }

        return true;
    }

private:
    // What readNextElement made of a tag: none (the enclosing element ends there), an element
    // whose children are not read, or one whose children follow.
    enum class Tag { missing, childless, open };

    bool startsWith (std::string_view prefix) const noexcept { return text.substr (at, prefix.size()) == prefix; }

    // The code point at the cursor as JUCE's UTF-8 pointer decodes it, and its length; 0 at the end.
    std::pair<char32_t, std::size_t> current() const noexcept
    {
        if (at >= text.size())
            return { 0, 0 };

        const auto lead = (std::uint8_t) text[at];
        const int extra = std::max (continuationsAfter (lead), 0);
        char32_t value = extra > 0 ? lead & (0x3fu >> extra) : lead;
        std::size_t length = 1;

        for (; length <= (std::size_t) extra && at + length < text.size(); ++length)
            value = (value << 6) | ((std::uint8_t) text[at + length] & 0x3fu);

        return { value, length };
    }

    void advance() noexcept { at += current().second; }

    // readNextChar: the code point at the cursor, stepping past it; at the end, 0 and out of data.
    char32_t readNextChar() noexcept
    {
        const auto [c, length] = current();
        outOfData = outOfData || length == 0;
        at += length;
        return c;
    }

    // Moves past the next `end` after `skip` bytes, or to the end of the text and out of data.
    void skipPast (std::string_view end, std::size_t skip) noexcept
    {
        const auto found = text.find (end, at + skip);
        outOfData = outOfData || found == std::string_view::npos;
        at = found == std::string_view::npos ? text.size() : found + end.size();
    }

    // skipNextWhiteSpace: white space, comments and processing instructions. An unclosed comment or
    // instruction leaves the cursor just after its opening.
    void skipSpace() noexcept
    {
        for (;;)
        {
            while (at < text.size() && juce::CharacterFunctions::isWhitespace ((juce::juce_wchar) current().first))
                advance();

            if (at >= text.size())
            {
                outOfData = true;
                return;
            }

            const std::string_view opening = startsWith ("<!--") ? "<!--" : (startsWith ("<?") ? "<?" : "");
            const std::string_view closing = opening == "<!--" ? "-->" : "?>";

            if (opening.empty())
                return;

            at += opening.size();
            const auto end = text.find (closing, at);

            if (end == std::string_view::npos)
            {
                outOfData = true;
                return;
            }

            at = end + closing.size();
        }
    }

    // parseDTD: up to the '>' that balances the '<'s after "<!DOCTYPE"; false when there is none.
    bool skipDoctype() noexcept
    {
        at += 9;

        for (int open = 1; open > 0; ++at)
        {
            if (at >= text.size())
                return false;

            open += text[at] == '<' ? 1 : (text[at] == '>' ? -1 : 0);
        }

        return true;
    }

    // readChildElements' character block, which also skips comments but stops at any other '<'.
    void skipText() noexcept
    {
        for (;;)
        {
            at = std::min (text.find ('<', at), text.size());
            outOfData = outOfData || at >= text.size();

            if (outOfData || ! startsWith ("<!--"))
                return;

            skipPast ("-->", 4);
        }
    }

    // readChildElements' closing tag: up to its '>', if any; the element ends either way.
    void closeElement (int& depth) noexcept
    {
        const auto end = text.find ('>', at);

        if (end != std::string_view::npos)
            at = end + 1;

        --depth;
    }

    // readQuotedString: the plain entities hold no quote, so the value ends at the next one; once out
    // of data, only the opening quote is taken.
    void skipQuoted() noexcept
    {
        if (outOfData)
            ++at;
        else
            skipPast (text.substr (at, 1), 1);
    }

    void skipIdentifier() noexcept
    {
        while (isIdentifierChar (current().first))
            advance();
    }

    // readNextElement from its '<': the name, then attributes until "/>", '>' or anything else.
    Tag readTag() noexcept
    {
        ++at;

        if (! isIdentifierChar (current().first))
        {
            skipSpace();

            if (! isIdentifierChar (current().first))
                return Tag::missing;
        }

        skipIdentifier();

        for (;;)
        {
            skipSpace();

            if (startsWith ("/>"))
            {
                at += 2;
                return Tag::childless;
            }

            if (startsWith (">"))
            {
                ++at;
                return Tag::open;
            }

            if (! isIdentifierChar (current().first))
                return Tag::childless;

            skipIdentifier();
            skipSpace();

            if (readNextChar() != '=')
                return Tag::childless;

            skipSpace();

            if (! startsWith ("\"") && ! startsWith ("'"))
                return Tag::childless;

            skipQuoted();
        }
    }

    std::string_view text;
    std::size_t at = 0;
    bool outOfData = false;
};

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
    const auto text = textBeforeZero (data, size);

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
    const auto text = textBeforeZero (data, size);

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

bool hasNoDeepNesting (const void* data, std::size_t size) noexcept
{
    return NestingWalk (textBeforeZero (data, size)).staysWithin (kMaxXmlDepth);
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
    return isWellFormedUtf8 (data, size) && hasNoInstructionInContent (data, size) && hasOnlyPlainEntities (data, size)
        && hasNoDeepNesting (data, size);
}

} // namespace clx
