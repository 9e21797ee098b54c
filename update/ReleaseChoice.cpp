/*
 * Compares one product's entry in the manifest with the running version, platform and system, and
 * returns at the first case that settles the verdict. The order matters: a release that is not
 * newer gives upToDate even when it has no installer for the platform.
 */
#include "update/ReleaseChoice.h"

namespace quorvane::update
{

Verdict evaluate (const Manifest& manifest, const juce::String& productKey, const Version& current,
                  const juce::String& platformKey, const std::optional<Version>& osVersion)
{
    Verdict verdict;
    verdict.current = current;

    const auto product = manifest.products.find (productKey);

    // The kind is still its default, notListed.
    if (product == manifest.products.end())
        return verdict;

    verdict.release = product->second;

    if (verdict.release.version.compare (current) <= 0)
    {
        verdict.kind = Verdict::upToDate;
        return verdict;
    }

    const auto platform = verdict.release.platforms.find (platformKey);

    if (platform == verdict.release.platforms.end())
    {
        verdict.kind = Verdict::noInstaller;
        return verdict;
    }

    verdict.installer = platform->second;

    // An unknown system version or an empty minOs does not hold the update back.
    if (osVersion && verdict.installer.minOs.isNotEmpty())
    {
        if (const auto minOs = Version::parse (verdict.installer.minOs); minOs && osVersion->compare (*minOs) < 0)
        {
            verdict.kind = Verdict::needsNewerOs;
            return verdict;
        }
    }

    verdict.kind = Verdict::updateAvailable;
    return verdict;
}

} // namespace quorvane::update
