#include "update/UpdateChecker.h"

#include "update/UrlPolicy.h"

namespace quorvane::update
{

namespace
{
// The domain as juce::URL reports it for the address as written: after "://" up to the first
// "/" or ":". JUCE 7.0.5 strips a query before looking, so the raw text is read here instead.
juce::String reportedDomain (const juce::String& url)
{
    const auto start = url.indexOf ("://");

    if (start < 0)
        return {};

    const auto rest = url.substring (start + 3);
    const auto end = rest.indexOfAnyOf ("/:");
    return end < 0 ? rest : rest.substring (0, end);
}
} // namespace

bool UpdateChecker::urlAllowedForManifest (const juce::String& url)
{
    return urlAllowed (url, juce::StringArray (reportedDomain (url).toLowerCase()));
}

} // namespace quorvane::update
