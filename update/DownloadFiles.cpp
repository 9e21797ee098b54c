#include "update/DownloadFiles.h"

namespace quorvane::update
{

namespace
{
juce::File& rootOverride()
{
    static juce::File root;
    return root;
}
} // namespace

juce::File downloadsRoot()
{
    if (rootOverride() != juce::File())
        return rootOverride();

    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Quorvane Updates");
}

void deleteEarlierDownloadFolders (const juce::String& productKey)
{
    for (const auto& folder : downloadsRoot().findChildFiles (juce::File::findDirectories, false, productKey + "-*"))
        folder.deleteRecursively();
}

juce::File makeDownloadFolder (const juce::String& productKey)
{
    const auto root = downloadsRoot();
    root.createDirectory();

    const auto name = productKey + "-" + juce::String::toHexString (juce::Random().nextInt64());
    const auto folder = root.getNonexistentChildFile (name, {}, false);
    folder.createDirectory();
    return folder;
}

juce::String installerFileName (const juce::String& productKey, const Version& version,
                                const juce::String& platformKey)
{
    return productKey + "-" + version.toString() + (platformKey.startsWith ("mac") ? ".pkg" : "-Setup.exe");
}

namespace core_detail
{
void overrideDownloadsRoot (const juce::File& root)
{
    rootOverride() = root;
}
} // namespace core_detail

} // namespace quorvane::update
