/*
 * Walks a JSON text once, character by character, and refuses it before juce::JSON sees it when
 * its UTF-8, nesting, digit runs or minus signs break a limit. The UTF-8 check has to come first,
 * because the walk itself steps through the text as UTF-8. Characters inside quoted strings count
 * towards none of the other limits.
 */
#include "update/JsonLimits.h"

#include "update/StrictUtf8.h"

namespace quorvane::update
{

namespace
{
constexpr int kMaxDepth = 64;
// 18 digits always fit the parser's signed 64-bit accumulator, 9 its int exponent.
constexpr int kMaxDigitRun = 18;
constexpr int kMaxExponentDigits = 9;

bool isExponentMark (juce::juce_wchar c)
{
    return c == 'e' || c == 'E';
}
} // namespace

bool jsonWithinLimits (const juce::String& text)
{
    // strlen, not the string's own length, which walks the characters.
    const auto* raw = text.toRawUTF8();

    if (! isStrictUtf8 (raw, std::strlen (raw)))
        return false;

    int depth = 0;
    int digitRun = 0;
    int digitLimit = kMaxDigitRun;
    juce::juce_wchar before = 0, twoBefore = 0;
    juce::juce_wchar quote = 0; // juce::JSON takes strings in single quotes too
    bool escaped = false;
    bool minusWaitsForDigit = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (quote != 0)
        {
            // A backslash hides the character after it, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;

            continue;
        }

        // Whitespace may follow the minus, so "- 5" passes while "-]" and "--5" are refused.
        if (minusWaitsForDigit && ! juce::CharacterFunctions::isWhitespace (c))
        {
            if (c < '0' || c > '9')
                return false;

            minusWaitsForDigit = false;
        }

        if (c == '-')
            minusWaitsForDigit = true;

        if (c >= '0' && c <= '9')
        {
            // The limit is chosen at the first digit of a run and kept to its end: in 1e+12 the
            // second run follows + and e, so it may have 9 digits. A decimal point starts a new
            // run.
            if (digitRun++ == 0)
                digitLimit = isExponentMark (before) || ((before == '+' || before == '-') && isExponentMark (twoBefore))
                               ? kMaxExponentDigits : kMaxDigitRun;

            if (digitRun > digitLimit)
                return false;
        }
        else
        {
            digitRun = 0;
        }

        twoBefore = before;
        before = c;

        if (c == '"' || c == '\'')
            quote = c;
        else if ((c == '[' || c == '{') && ++depth > kMaxDepth)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }

    return ! minusWaitsForDigit;
}

juce::var parseLimitedJson (const juce::String& text)
{
    return jsonWithinLimits (text) ? juce::JSON::parse (text) : juce::var();
}

} // namespace quorvane::update
