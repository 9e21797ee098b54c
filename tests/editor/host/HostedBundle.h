#pragma once

#include "support/ScratchFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

namespace juce
{
// JUCE's own Linux message-loop step, which its plug-in client declares the same way.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Runs the host's message loop, which also carries the plug-in's own events and timers.
inline void pumpFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

template <typename Condition>
bool pumpUntil (Condition condition, int milliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

// The plug-in keeps its own copy of the editor's settings-file override, out of the test's
// reach; a home folder of the test's own keeps the bundle's editor settings out of the user's.
class ScratchHome
{
public:
    ScratchHome()
    {
        if (const char* home = std::getenv ("HOME"))
            previous = home;
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchHome()
    {
        setenv ("HOME", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::File editorSettings() const
    {
        return folder.getChildFile (".config/Quorvane/ClamorexMegaphone/editor.settings");
    }

    const juce::File folder = makeScratchFolder ("hollerdyne-host-home");

private:
    juce::String previous;
};

inline juce::File builtBundle()
{
    // The binary sits in Contents/<arch>-linux inside the bundle.
    return juce::File (HOLLERDYNE_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

// Scans the bundle and instantiates its one class, prepared for stereo audio.
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltBundle (juce::AudioPluginFormatManager& formats,
                                                                   double rate, int block)
{
    juce::VST3PluginFormat scanner;
    juce::OwnedArray<juce::PluginDescription> types;
    scanner.findAllTypesForFile (types, builtBundle().getFullPathName());

    if (types.size() != 1)
        return {};

    juce::String error;
    auto instance = formats.createPluginInstance (*types[0], rate, block, error);

    if (instance != nullptr)
    {
        instance->setPlayConfigDetails (2, 2, rate, block);
        instance->prepareToPlay (rate, block);
    }
    return instance;
}
