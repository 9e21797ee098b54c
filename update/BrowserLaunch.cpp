#include "update/BrowserLaunch.h"

#include "update/DesktopOpener.h"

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
    return openWithDesktop (address);
}
#endif

} // namespace quorvane::update
