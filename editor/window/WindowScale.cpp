/*
 * The window is sized as a multiple of 960 by 600, with a scale checked against the display and a
 * stored scale read from a per-user XML file. savedScale opens that file for itself, while
 * settings creates one store on first use and keeps it; both take the same path and options.
 */
#include "editor/window/Editor.h"

#include "processor/Identity.h"

namespace clx
{
namespace
{
juce::PropertiesFile::Options storeOptions()
{
    juce::PropertiesFile::Options options;
    options.commonToAllUsers = false;
    options.millisecondsBeforeSaving = 400;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}
} // namespace

void Editor::setWindowScale (float scale)
{
    setSize (juce::roundToInt (960.0f * scale), juce::roundToInt (600.0f * scale));
}

bool Editor::sizeFits (float scale) const
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    // Without a peer the window is not on screen yet, so its bounds cannot tell which display it
    // belongs to.
    const auto* display =
        getPeer() != nullptr ? displays.getDisplayForRect (getScreenBounds()) : displays.getPrimaryDisplay();

    if (display == nullptr)
        return true;

    // The 40 pixels leave room for the host's window frame.
    const auto area = display->userArea.toFloat();
    // A scale of 1.25 needs 1200 by 790; the half pixel absorbs rounding in the display's size.
    return area.getWidth() + 0.5f >= 960.0f * scale && area.getHeight() + 0.5f >= 600.0f * scale + 40.0f;
}

float Editor::fittingScale (float scale) const
{
    // A scale of 2.0 that does not fit becomes 1.5, then 1.25 and so on. The minimum keeps a
    // smaller start from growing, and 0.75 is returned even if it does not fit.
    for (const float step : { 1.5f, 1.25f, 1.0f, 0.75f })
    {
        if (sizeFits (scale))
            break;
        scale = juce::jmin (step, scale);
    }
    return scale;
}

float Editor::savedScale()
{
    const juce::PropertiesFile stored (settingsFile(), storeOptions());
    const double scale = stored.getDoubleValue ("windowScale", 1.0);

    // A hand-edited "nan" reads as NaN, which no clamp catches; it counts as unreadable.
    if (! (scale >= 0.75))
        return 0.75f;
    return (float) juce::jmin (scale, 2.0);
}

juce::File Editor::settingsFile()
{
    if (settingsFileOverride() != juce::File())
        return settingsFileOverride();

    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#if JUCE_MAC
    folder = folder.getChildFile ("Application Support");
#endif
    return folder.getChildFile ("Quorvane").getChildFile (kProductId).getChildFile ("editor.settings");
}

juce::File& Editor::settingsFileOverride()
{
    static juce::File file;
    return file;
}

juce::PropertiesFile& Editor::settings()
{
    // The path is read only when the store is created, so a later override does not move an
    // existing store.
    if (settingsStore == nullptr)
    {
        const auto file = settingsFile();
        file.getParentDirectory().createDirectory();
        settingsStore = std::make_unique<juce::PropertiesFile> (file, storeOptions());
    }
    return *settingsStore;
}
} // namespace clx
