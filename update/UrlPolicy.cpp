#include "update/UrlPolicy.h"

namespace quorvane::update
{

namespace
{
juce::String authorityOf (const juce::String& url)
{
    return url.fromFirstOccurrenceOf ("://", false, false)
        .upToFirstOccurrenceOf ("/", false, false)
        .upToFirstOccurrenceOf ("?", false, false)
        .upToFirstOccurrenceOf ("#", false, false);
}

// Control characters and spaces end or split an address wherever it is handed on.
bool hasControlOrSpace (const juce::String& url)
{
    for (auto p = url.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p <= ' ' || *p == 0x7f)
            return true;

    return false;
}
} // namespace

bool urlAllowed (const juce::String& url, const juce::StringArray& allowedHosts)
{
    if (! url.startsWith ("https://"))
        return false;

    const auto authority = authorityOf (url);

    // No user part and no escapes that could hide another host.
    if (authority.isEmpty() || authority.containsAnyOf ("@\\ %"))
        return false;

    if (hasControlOrSpace (url))
        return false;

    auto host = authority.toLowerCase();
    juce::String port;

    if (host.containsChar (':'))
    {
        port = host.fromLastOccurrenceOf (":", false, false);
        host = host.upToLastOccurrenceOf (":", false, false);

        if (port.isEmpty() || ! port.containsOnly ("0123456789"))
            return false;
    }

    if (port.isNotEmpty() && port != "443")
        return false;

    if (host.isEmpty())
        return false;

    return allowedHosts.contains (host, false);
}

} // namespace quorvane::update
