/*
 * Picks the address and key for each check: the override while one is set, otherwise the build's
 * settings. The override is one static value, shared by every checker in the process.
 */
#include "update/UpdateListSource.h"

#include "update/BuildSettings.h"

namespace quorvane::update
{

namespace
{
std::optional<UpdateListSource>& sourceOverride()
{
    static std::optional<UpdateListSource> source;
    return source;
}
} // namespace

UpdateListSource updateListSource()
{
    if (sourceOverride())
        return *sourceOverride();

    return { "https://" + juce::String (kUpdateHost) + "/updates/manifest.json", kUpdatePublicKey };
}

namespace core_detail
{
void overrideUpdateListSource (const std::optional<UpdateListSource>& source)
{
    sourceOverride() = source;
}
} // namespace core_detail

} // namespace quorvane::update
