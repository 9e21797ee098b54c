#pragma once

#include "editor/window/Editor.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

// A real processor with its real editor on a running message thread. The editor settings file and
// the preset folder live in a fresh scratch folder, so no test touches the user's folders.
class EditorTest : public ::testing::Test
{
protected:
    EditorTest()
    {
        clx::Editor::settingsFileOverride() = scratch.getChildFile ("settings").getChildFile ("editor.settings");
        ClamorexProcessor::setPresetFolderOverride (scratch.getChildFile ("presets"));
    }

    ~EditorTest() override
    {
        editor.reset();
        clx::Editor::settingsFileOverride() = juce::File();
        ClamorexProcessor::setPresetFolderOverride (juce::File());
        scratch.deleteRecursively();
    }

    clx::Editor& open()
    {
        editor = std::make_unique<clx::Editor> (processor);
        return *editor;
    }

    juce::RangedAudioParameter& param (const juce::String& id) { return *processor.apvts.getParameter (id); }
    float plain (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::File scratch = makeScratchFolder ("hollerdyne-editor-test");
    ClamorexProcessor processor;
    std::unique_ptr<clx::Editor> editor;
};
