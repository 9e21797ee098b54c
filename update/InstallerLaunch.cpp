#include "update/InstallerLaunch.h"

#include "update/DesktopOpener.h"

namespace quorvane::update
{

#if JUCE_MAC
juce::String launchInstaller (const juce::File& installer)
{
    juce::ChildProcess process;
    const juce::StringArray arguments { "/usr/bin/open", "-b", "com.apple.installer", installer.getFullPathName() };

    // Not waited for: the installer runs on its own.
    if (process.start (arguments, 0))
        return {};

    return "macOS would not open the installer";
}
#elif JUCE_WINDOWS
// The shell's default action for the file.
juce::String launchInstaller (const juce::File& installer)
{
    if (installer.startAsProcess())
        return {};

    return "Windows would not start the installer";
}
#else
// JUCE's startAsProcess goes through /bin/sh here and reports success once the shell starts,
// falling back to a browser; the desktop's opener gets the path as one argument instead.
juce::String launchInstaller (const juce::File& installer)
{
    if (openWithDesktop (installer.getFullPathName()))
        return {};

    return "Linux would not open the installer";
}
#endif

} // namespace quorvane::update
