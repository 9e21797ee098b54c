#pragma once

#include "support/BuiltBundle.h"

#include "tools/render/RenderArgs.h"

#include <juce_core/juce_core.h>
#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

#include <string>

// A fresh folder for one render test's files, and requests that go through the bundle the build made.
class RenderFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Unique per process, as ctest runs the cases side by side.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("hollerdyne-render-test-" + juce::Uuid().toString());
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    // Spelled as given, so that "sub/../in.wav" reaches the render as the user typed it.
    std::string path (const char* name) const { return (folder.getFullPathName() + "/" + name).toStdString(); }

    // A request through the bundle the build made, never the installed one.
    render::Request request (const char* input, const char* output) const
    {
        render::Request r { path (input), path (output), {} };
        r.plugin = builtBundle().getFullPathName().toStdString();
        return r;
    }

    void writeBytes (const char* name, const juce::MemoryBlock& bytes) const
    {
        ASSERT_TRUE (folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()));
    }

    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    // Every file, folder and link under the folder with what it holds, to show that nothing changed.
    juce::StringArray snapshot() const
    {
        juce::StringArray entries;
        for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                    juce::File::FollowSymlinks::no))
        {
            auto entry = f.getRelativePathFrom (folder);
            if (f.isSymbolicLink())
                entry << " -> " << f.getNativeLinkedTarget();
            else if (f.isDirectory())
                entry << "/";
            else
                entry << " " << juce::MD5 (f).toHexString();
            entries.add (entry);
        }
        entries.sort (false);
        return entries;
    }

    juce::File folder;
};
