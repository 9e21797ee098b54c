#pragma once

#include "support/BuiltBundle.h"
#include "support/ScratchFolder.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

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

// Scans the bundle and instantiates its one class, prepared for stereo audio.
inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltBundle (juce::AudioPluginFormatManager& formats,
                                                                   double rate, int block)
{
    const auto type = describeBuiltBundle();

    if (! type.has_value())
        return {};

    juce::String error;
    auto instance = formats.createPluginInstance (*type, rate, block, error);

    if (instance != nullptr)
    {
        instance->setPlayConfigDetails (2, 2, rate, block);
        instance->prepareToPlay (rate, block);
    }
    return instance;
}
