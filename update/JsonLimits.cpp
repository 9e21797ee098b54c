#include "update/JsonLimits.h"

namespace quorvane::update
{

namespace
{
constexpr int kMaxDepth = 64;
// 18 digits always fit a signed 64-bit accumulator.
constexpr int kMaxDigitRun = 18;
} // namespace

bool jsonWithinLimits (const juce::String& text)
{
    int depth = 0;
    int digitRun = 0;
    bool inString = false;
    bool escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;

            continue;
        }

        digitRun = (c >= '0' && c <= '9') ? digitRun + 1 : 0;

        if (digitRun > kMaxDigitRun)
            return false;

        if (c == '"')
            inString = true;
        else if ((c == '[' || c == '{') && ++depth > kMaxDepth)
            return false;
        else if (c == ']' || c == '}')
            --depth;
    }

    return true;
}

juce::var parseLimitedJson (const juce::String& text)
{
    return jsonWithinLimits (text) ? juce::JSON::parse (text) : juce::var();
}

} // namespace quorvane::update
