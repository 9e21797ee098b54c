#include "Options.h"
#include "VoiceFeed.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <memory>

namespace hostwindow
{

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kSettleMs = 500;

// Scans the bundle and instantiates its first class, prepared for stereo audio.
std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& bundle, juce::String& error)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    juce::VST3PluginFormat scanner;
    juce::OwnedArray<juce::PluginDescription> types;
    scanner.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        error = "no VST3 plug-in in '" + bundle.getFullPathName() + "'";
        return {};
    }

    auto plugin = formats.createPluginInstance (*types[0], kRate, kBlock, error);

    if (plugin != nullptr)
    {
        plugin->setPlayConfigDetails (2, 2, kRate, kBlock);
        plugin->prepareToPlay (kRate, kBlock);
    }
    return plugin;
}

// The host's window: the system's title bar around the editor, which sets its size. It reaches
// the screen only once it has its size and place, so the window manager never sees another.
class HostWindow : public juce::DocumentWindow
{
public:
    HostWindow (juce::AudioProcessorEditor& editor, const juce::String& title)
        : juce::DocumentWindow (title, juce::Colours::black, juce::DocumentWindow::closeButton, false)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setResizable (editor.isResizable(), false);
        centreWithSize (getWidth(), getHeight());
        addToDesktop();
        setVisible (true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }
};

class App : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "host-window"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        juce::String error;
        const auto options = parseOptions (getCommandLineParameterArray(), error);

        if (! options)
            return fail (error + "\n" + kUsage, 2);

        plugin = load (options->bundle, error);

        if (plugin == nullptr)
            return fail ("cannot load the plug-in: " + error, 1);

        if (options->audio)
            feed = std::make_unique<VoiceFeed> (*plugin, kRate, kBlock);

        editor.reset (plugin->createEditorIfNeeded());

        if (editor == nullptr)
            return fail ("the plug-in has no editor", 1);

        window = std::make_unique<HostWindow> (*editor, plugin->getName());
        scale = options->scale;
        seconds = options->seconds;
        startTimer (kSettleMs);
    }

    void shutdown() override
    {
        window.reset();
        editor.reset();
        feed.reset();

        if (plugin != nullptr)
            plugin->releaseResources();

        plugin.reset();
    }

    void systemRequestedQuit() override { quit(); }

private:
    // First, once the window manager has taken the window, the scale; then, after the time on
    // screen, the end.
    void timerCallback() override
    {
        stopTimer();

        if (shown)
            return quit();

        // As a user drags the host's frame: the wrapper asks the plug-in for the nearest size it takes.
        if (scale > 0.0f)
        {
            editor->setSize (juce::roundToInt (960.0f * scale), juce::roundToInt (600.0f * scale));
            window->centreWithSize (window->getWidth(), window->getHeight());
        }

        std::cout << "on screen: " << editor->getWidth() << "x" << editor->getHeight() << std::endl;
        shown = true;
        startTimer (juce::roundToInt (seconds * 1000.0));
    }

    void fail (const juce::String& message, int code)
    {
        std::cerr << "host-window: " << message << std::endl;
        setApplicationReturnValue (code);
        quit();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<VoiceFeed> feed;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<HostWindow> window;
    float scale = 0.0f;
    double seconds = 0.0;
    bool shown = false;
};

} // namespace

} // namespace hostwindow

START_JUCE_APPLICATION (hostwindow::App)
