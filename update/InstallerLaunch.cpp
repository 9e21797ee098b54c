#include "update/InstallerLaunch.h"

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
#else
// Windows, and the Linux build, which follows it: the shell's default action for the file.
juce::String launchInstaller (const juce::File& installer)
{
    if (installer.startAsProcess())
        return {};

    return "Windows would not start the installer";
}
#endif

} // namespace quorvane::update
