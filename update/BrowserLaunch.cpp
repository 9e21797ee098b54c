#include "update/BrowserLaunch.h"

namespace quorvane::update
{

#if JUCE_MAC || JUCE_WINDOWS
bool openInBrowser (const juce::String& address)
{
    return juce::URL (address).launchInDefaultBrowser();
}
#else
// JUCE hands the address to /bin/sh inside double quotes here, where $(…) and backquotes in a
// listed page would run; the desktop's opener gets it as one argument instead.
bool openInBrowser (const juce::String& address)
{
    juce::ChildProcess opener;
    return opener.start (juce::StringArray { "xdg-open", address }, 0);
}
#endif

} // namespace quorvane::update
