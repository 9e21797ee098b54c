/*
 * Finds the system's version by splitting its name at spaces and searching the words from the end.
 */
#include "update/OsVersion.h"

namespace quorvane::update
{

std::optional<Version> thisOsVersion()
{
    return core_detail::versionInOsName (juce::SystemStats::getOperatingSystemName());
}

namespace core_detail
{
std::optional<Version> versionInOsName (const juce::String& osName)
{
    const auto pieces = juce::StringArray::fromTokens (osName, " ", "");

    // "Mac OSX 10.15.7" gives 10.15.7. The first word found that starts with a digit decides, even
    // if it does not parse.
    for (int i = pieces.size(); --i >= 0;)
        if (const auto first = pieces[i][0]; first >= '0' && first <= '9')
            return Version::parse (pieces[i]);

    return std::nullopt;
}
} // namespace core_detail

} // namespace quorvane::update
