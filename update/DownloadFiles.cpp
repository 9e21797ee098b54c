#include "update/DownloadFiles.h"

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvane::update
{

namespace
{
// A lost race with another checker's clean-up costs a new name; a few are plenty.
constexpr int kFolderAttempts = 3;

juce::File& rootOverride()
{
    static juce::File root;
    return root;
}

#if JUCE_WINDOWS
// The temporary folder is the user's own here.
void makePrivateFolder (const juce::File& folder)
{
    folder.createDirectory();
}

juce::String refusal (const juce::File&)
{
    return {};
}
#else
// Readable and writable by this user only, whatever the umask; an existing folder is kept as it is.
void makePrivateFolder (const juce::File& folder)
{
    ::mkdir (folder.getFullPathName().toRawUTF8(), 0700);
}

// The temporary folder is shared: another user who made the root first could swap the installer.
juce::String refusal (const juce::File& root)
{
    const auto path = root.getFullPathName();
    struct stat info {};

    if (::lstat (path.toRawUTF8(), &info) != 0)
        return "could not write to " + path;

    if (S_ISLNK (info.st_mode))
        return "the download folder " + path + " is a symbolic link";

    if (info.st_uid != ::geteuid())
        return "the download folder " + path + " belongs to another user";

    if (! S_ISDIR (info.st_mode))
        return "could not write to " + path;

    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "other users can write to the download folder " + path;

    return {};
}
#endif
} // namespace

juce::File downloadsRoot()
{
    if (rootOverride() != juce::File())
        return rootOverride();

    return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Quorvane Updates");
}

juce::String refusedDownloadsRoot()
{
    const auto root = downloadsRoot();
    makePrivateFolder (root);
    return refusal (root);
}

void deleteEarlierDownloadFolders (const juce::String& productKey)
{
    for (const auto& folder : downloadsRoot().findChildFiles (juce::File::findDirectories, false, productKey + "-*"))
        if (const FolderLock lock (folder); lock.isHeld())
            folder.deleteRecursively();
}

DownloadFolder makeDownloadFolder (const juce::String& productKey)
{
    const auto root = downloadsRoot();
    makePrivateFolder (root);

    // Another checker's clean-up may see a new folder and lock it first; then another name is tried.
    for (int attempt = 1;; ++attempt)
    {
        const auto name = productKey + "-" + juce::String::toHexString (juce::Random().nextInt64());
        DownloadFolder made { root.getNonexistentChildFile (name, {}, false), nullptr };
        makePrivateFolder (made.folder);
        made.lock = std::make_shared<FolderLock> (made.folder);

        if (made.lock->isHeld() || attempt == kFolderAttempts)
            return made;
    }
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
