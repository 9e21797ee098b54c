#include "AudioFeed.h"
#include "DisplayServer.h"
#include "HostedBundle.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

// The host's window around the plug-in's editor; like a host's frame it takes the editor's size.
std::unique_ptr<juce::ResizableWindow> frameFor (juce::AudioProcessorEditor& editor)
{
    auto frame = std::make_unique<juce::ResizableWindow> ("Hollerdyne", juce::Colours::black, true);
    frame->setContentNonOwned (&editor, true);
    frame->setVisible (true);
    return frame;
}

// An area nobody painted shows one colour (or a few); a drawn editor shows many in every part of it,
// so each cell of a 4 x 4 grid over the area must.
bool showsDrawingEverywhere (const juce::Image& image)
{
    constexpr int kCells = 4;
    constexpr size_t kDrawnColours = 16;

    if (image.isNull())
        return false;

    for (int row = 0; row < kCells; ++row)
        for (int column = 0; column < kCells; ++column)
        {
            const auto cell = image.getBounds().getProportion (juce::Rectangle<float> (
                (float) column / kCells, (float) row / kCells, 1.0f / kCells, 1.0f / kCells));
            std::set<juce::uint32> colours;

            for (int y = cell.getY(); y < cell.getBottom(); ++y)
                for (int x = cell.getX(); x < cell.getRight() && colours.size() < kDrawnColours; ++x)
                    colours.insert (image.getPixelAt (x, y).getARGB());

            if (colours.size() < kDrawnColours)
                return false;
        }

    return true;
}

// The built bundle in this process as a host holds it, its audio running on a thread of its own.
class EditorHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isOpen());
        formats.addFormat (new juce::VST3PluginFormat());
        plugin = loadBuiltBundle (formats, kRate, kBlock);
        ASSERT_NE (plugin, nullptr) << builtBundle().getFullPathName();
        ASSERT_TRUE (plugin->hasEditor());
        audio = std::make_unique<AudioFeed> (*plugin, kRate, kBlock);
    }

    void TearDown() override
    {
        audio.reset();

        if (plugin != nullptr)
            plugin->releaseResources();
    }

    // Waits until the editor's whole area, as far as it lies on the screen, shows the plug-in's drawing;
    // the host's message loop also carries the plug-in's own events and timers.
    bool drawn (juce::ResizableWindow& frame, juce::Component& editor)
    {
        return pumpUntil (
            [&]
            {
                const auto area = frame.getLocalArea (&editor, editor.getLocalBounds());
                return showsDrawingEverywhere (server.captureVisible (frame.getWindowHandle(), area));
            },
            5000);
    }

    ScratchHome home;
    DisplayServer server;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<AudioFeed> audio;
};

TEST_F (EditorHost, OpensAndClosesFiftyTimesWhileAudioRunsAndLeavesNoWindowBehind)
{
    const auto blocksBefore = audio->blocksProcessed();

    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE ("opening " + std::to_string (round + 1));
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        ASSERT_EQ (plugin->getActiveEditor(), editor.get());

        auto frame = frameFor (*editor);
        ASSERT_NE (frame->getPeer(), nullptr);
        EXPECT_TRUE (drawn (*frame, *editor));
        EXPECT_GE (server.topLevelWindowsOfThisProcess(), 1);

        frame.reset();
        editor.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), 0);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
        // The plug-in's windows go through its own connection to the server, so they may go a little later.
        EXPECT_TRUE (pumpUntil ([&] { return server.topLevelWindowsOfThisProcess() == 0; }, 2000))
            << server.topLevelWindowsOfThisProcess() << " windows left on the server";
    }

    EXPECT_GT (audio->blocksProcessed() - blocksBefore, 50);
}

struct SizeCase
{
    int width, height;
};

TEST_F (EditorHost, FollowsEverySizeTheHostSetsAndReportsItBack)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    auto frame = frameFor (*editor);
    ASSERT_TRUE (drawn (*frame, *editor));

    // The sizes of the size menu, up and down, as a user drags the host's frame.
    const SizeCase cases[] = { { 1200, 750 }, { 720, 450 }, { 1920, 1200 }, { 960, 600 }, { 1440, 900 } };

    for (const auto& c : cases)
    {
        const juce::Rectangle<int> expected (c.width, c.height);
        SCOPED_TRACE (expected.toString().toStdString());

        editor->setSize (c.width, c.height);
        EXPECT_EQ (editor->getLocalBounds(), expected);
        EXPECT_EQ (frame->getContentComponent()->getBounds().getWidth(), c.width);

        // The wrapper asks the plug-in's view for its size and takes what it reports.
        editor->setScaleFactor (1.0f);
        EXPECT_EQ (editor->getLocalBounds(), expected);

        // The plug-in's editor fills the new size.
        EXPECT_TRUE (drawn (*frame, *editor));
    }

    frame.reset();
    editor.reset();

    const auto stored = juce::XmlDocument::parse (home.editorSettings());
    ASSERT_NE (stored, nullptr) << home.editorSettings().getFullPathName();
    const auto* scale = stored->getChildByAttribute ("name", "windowScale");
    ASSERT_NE (scale, nullptr);
    EXPECT_DOUBLE_EQ (scale->getDoubleAttribute ("val"), 1.5);
}

} // namespace
