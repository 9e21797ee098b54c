// The window scale of a real editor: the stored scale and its limits, the fit to the display the test
// sets, the size menu, the window limits, and when the settings file is written.
#include "support/EditorFixture.h"
#include "support/MenuRows.h"
#include "support/ScopedDisplays.h"
#include "support/XErrors.h"

namespace
{
class WindowScale : public EditorTest
{
protected:
    // Writes the text unchanged, so a case can store something that is no number. Call it before
    // the scale is read or the editor is opened. The folder is made first, and saveIfNeeded writes
    // at once instead of leaving the value to a timer. A failed ASSERT_TRUE here leaves only this
    // helper; the test that called it runs on.
    void storeScale (const juce::String& text)
    {
        const auto file = clx::Editor::settingsFile();
        file.getParentDirectory().createDirectory();
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile store (file, options);
        store.setValue ("windowScale", text);
        ASSERT_TRUE (store.saveIfNeeded());
    }

    // Loads the file through a fresh PropertiesFile, so it sees what was really written and not a
    // value the editor still holds in memory. The fallback of -1.0 lies outside the scale limits,
    // so a missing key cannot pass for a stored scale.
    double storedScaleOnDisk() const
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return juce::PropertiesFile (clx::Editor::settingsFile(), options).getDoubleValue ("windowScale", -1.0);
    }
};

struct SavedCase
{
    const char* name;
    const char* stored; // nullptr: no settings file
    float scale;
};

// Numbers outside 0.75 to 2.0 land on the nearer limit. Text that is no usable number gives the
// smallest scale, not the 1.0 that applies when there is no file.
const SavedCase kSavedCases[] {
    { "noFile", nullptr, 1.0f },
    { "inRange", "1.25", 1.25f },
    { "aboveTheLargest", "5", 2.0f },
    { "belowTheSmallest", "0.1", 0.75f },
    { "unreadable", "big", 0.75f },
    { "notANumber", "nan", 0.75f },
    { "infinite", "inf", 2.0f },
};

class SavedScale : public WindowScale, public ::testing::WithParamInterface<SavedCase>
{
};

TEST_P (SavedScale, ReadsTheStoredScaleWithinItsLimits)
{
    if (GetParam().stored != nullptr)
        storeScale (GetParam().stored);
    // The expected scales are all exact in a float, so plain equality is enough.
    EXPECT_EQ (clx::Editor::savedScale(), GetParam().scale);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P (Window, SavedScale, ::testing::ValuesIn (kSavedCases),
                          [] (const auto& info) { return std::string (info.param.name); });

// Only the path is computed here: nothing under the user's folders is read or made.
TEST_F (WindowScale, WithoutTheOverrideTheFileLivesInTheApplicationDataFolder)
{
    const auto override = clx::Editor::settingsFileOverride();
    // An empty File switches the override off. It is put back right after the one call that needs
    // it, before any expectation, so the normal path is in force for as short a time as possible.
    clx::Editor::settingsFileOverride() = juce::File();
    const auto normal = clx::Editor::settingsFile();
    clx::Editor::settingsFileOverride() = override;

    EXPECT_EQ (normal, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                           .getChildFile ("Quorvane/ClamorexMegaphone/editor.settings"));
    EXPECT_EQ (clx::Editor::settingsFile(), override);
}

struct OpeningCase
{
    const char* name;
    const char* stored;
    // Width and height of each display; an empty list stands for no display information.
    std::vector<std::pair<int, int>> displays;
    int width, height;
};

// A scale that does not fit drops to the next menu size that does: 1.8 asks for 1728 x 1080, too
// large for 1600 x 1000, so 1.5 gives 1440 x 900. The frame counts too: a window 600 high opens on
// a display 640 high but not on one 639 high. With no display to measure, 1.8 is kept as it is.
const OpeningCase kOpeningCases[] {
    { "storedScaleThatFits", "1.25", { { 1920, 1080 } }, 1200, 750 },
    { "tooLargeStepsDownToTheFirstFit", "1.8", { { 1600, 1000 } }, 1440, 900 },
    { "firstStartOnARoomyDisplay", nullptr, { { 960, 640 } }, 960, 600 },
    { "firstStartHalfAPixelShort", nullptr, { { 960, 639 } }, 720, 450 },
    { "smallestUsedEvenWhenItDoesNotFit", "2", { { 640, 400 } }, 720, 450 },
    { "storedAboveTheLimit", "5", { { 3840, 2160 } }, 1920, 1200 },
    { "storedBelowTheLimit", "0.1", { { 1920, 1080 } }, 720, 450 },
    { "noDisplayInformation", "1.8", {}, 1728, 1080 },
};

class OpeningSize : public WindowScale, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P (OpeningSize, FitsTheStoredScaleToTheDisplay)
{
    const auto& c = GetParam();
    if (c.stored != nullptr)
        storeScale (c.stored);
    // Must be in place before open(), because the size is fitted while the editor is being opened.
    const ScopedDisplays displays (c.displays);

    auto& e = open();
    EXPECT_EQ (e.getWidth(), c.width);
    EXPECT_EQ (e.getHeight(), c.height);
}

INSTANTIATE_TEST_SUITE_P (Window, OpeningSize, ::testing::ValuesIn (kOpeningCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (WindowScale, TheOnScreenWindowFitsTheDisplayItIsOn)
{
    const ScopedDisplays displays ({ { 1920, 1200 }, { 1280, 800 } });
    auto& e = open();
    passXErrorsAsAHostDoes();
    e.addToDesktop (0);
    // Ten pixels into the second display, which starts where the 1920 pixels of the first one end.
    // There 1.25 needs 1200 x 750 and fits 1280 x 800, while 1.5 needs a width of 1440.
    e.setTopLeftPosition (1920 + 10, 10);
    ASSERT_NE (e.getPeer(), nullptr);
    EXPECT_TRUE (e.sizeFits (1.25f));
    EXPECT_FALSE (e.sizeFits (1.5f));

    e.setTopLeftPosition (10, 10);
    EXPECT_TRUE (e.sizeFits (1.5f));
    // At 2.0 the window is 1920 x 1200, exactly the size of the display, which leaves no room for
    // the frame.
    EXPECT_FALSE (e.sizeFits (2.0f));
}

struct SizeMenuCase
{
    const char* name;
    int width;
    std::vector<juce::String> items;
};

// Which rows are off depends on the display alone, so it is the same in all three cases. A width
// of 1000 is a scale of about 1.04, which matches no row, so none is ticked.
const SizeMenuCase kSizeMenuCases[] {
    { "at125", 1200, { "75 %", "100 %", "125 % (ticked)", "150 % (off)", "200 % (off)" } },
    { "at100", 960, { "75 %", "100 % (ticked)", "125 %", "150 % (off)", "200 % (off)" } },
    { "freeSizeTicksNothing", 1000, { "75 %", "100 %", "125 %", "150 % (off)", "200 % (off)" } },
};

class SizeMenu : public WindowScale, public ::testing::WithParamInterface<SizeMenuCase>
{
};

// On a display whose user area is 1280 x 800, 125 % (1200 x 750 plus the frame) is the largest that fits.
TEST_P (SizeMenu, EnablesWhatFitsAndTicksTheCurrentScale)
{
    const ScopedDisplays displays ({ { 1280, 800 } });
    auto& e = open();
    // 1.6 is the window's aspect ratio, so a width of 1000 gets a height of 625.
    e.setSize (GetParam().width, juce::roundToInt ((float) GetParam().width / 1.6f));
    EXPECT_EQ (describe (rowsOf (e.sizeMenu())), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P (Window, SizeMenu, ::testing::ValuesIn (kSizeMenuCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (WindowScale, SizeMenuItemsSetTheScaleAndStoreIt)
{
    const ScopedDisplays displays ({ { 1280, 800 } });
    auto& e = open();
    // The rows are taken once, so the 75 % action below comes from a menu built before the window
    // changed size and must still work.
    const auto rows = rowsOf (e.sizeMenu());

    rowNamed (rows, "125 %").action();
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1200, 750));
    // The canvas keeps its 960 x 600 layout at every scale and grows only through its transform:
    // 960 x 1.25 is 1200. The notice card and the overlay are laid out in real window pixels
    // instead, so their bounds must follow the window.
    EXPECT_EQ (e.logicalCanvas.getBounds(), juce::Rectangle<int> (0, 0, 960, 600));
    EXPECT_EQ (e.logicalCanvas.getTransform(), juce::AffineTransform::scale (1.25f));
    EXPECT_FLOAT_EQ (e.editorLook.scale, 1.25f);
    EXPECT_EQ (e.noticeCard.getBounds(), e.getLocalBounds());
    EXPECT_EQ (e.noticesOverlay.getBounds(), e.getLocalBounds());
    EXPECT_DOUBLE_EQ (e.settings().getDoubleValue ("windowScale"), 1.25);

    rowNamed (rows, "75 %").action();
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 720, 450));
    EXPECT_DOUBLE_EQ (e.settings().getDoubleValue ("windowScale"), 0.75);
}

TEST_F (WindowScale, WindowLimitsKeepTheAspectRatio)
{
    auto& e = open();
    auto* limits = e.getConstrainer();
    ASSERT_NE (limits, nullptr);
    // The limits are the 960 x 600 canvas at 0.75 and at 2.0.
    EXPECT_EQ (limits->getMinimumWidth(), 720);
    EXPECT_EQ (limits->getMinimumHeight(), 450);
    EXPECT_EQ (limits->getMaximumWidth(), 1920);
    EXPECT_EQ (limits->getMaximumHeight(), 1200);
    EXPECT_DOUBLE_EQ (limits->getFixedAspectRatio(), 1.6);
    EXPECT_TRUE (e.isResizable());

    // The request is wider than the limit and has a ratio of 3, so both the size and the shape
    // must be corrected. Whole pixels can miss 1.6 slightly, hence the tolerance.
    e.setBoundsConstrained ({ 0, 0, 3000, 1000 });
    EXPECT_LE (e.getWidth(), 1920);
    EXPECT_LE (e.getHeight(), 1200);
    EXPECT_NEAR ((double) e.getWidth() / e.getHeight(), 1.6, 0.01);
}

TEST_F (WindowScale, ResizeStoresTheScaleAndClosingWritesItAtOnce)
{
    auto& e = open();
    e.setSize (1200, 750);
    EXPECT_DOUBLE_EQ (e.settings().getDoubleValue ("windowScale"), 1.25);
    EXPECT_FALSE (clx::Editor::settingsFile().existsAsFile()) << "the store waits 400 ms before writing";

    // Destroying the editor must write the value still waiting for the delayed save. The reference
    // e dangles from here on, so the check reads the file.
    editor.reset();
    EXPECT_DOUBLE_EQ (storedScaleOnDisk(), 1.25);
}

// Sizing done by the editor itself while it opens must not count as a choice of the user. The
// folder is checked, not just the file, so even an empty settings folder fails the test.
TEST_F (WindowScale, NoSettingsFileUnlessTheWindowIsResized)
{
    // Too small for the first choice, so construction sizes the window more than once.
    const ScopedDisplays displays ({ { 960, 600 } });
    open();
    EXPECT_EQ (editor->getWidth(), 720);
    editor.reset();
    EXPECT_FALSE (clx::Editor::settingsFile().getParentDirectory().exists());
}

TEST_F (WindowScale, AReducedScaleIsOverwrittenOnlyByTheNextResize)
{
    // 1.8 does not fit 1600 x 1000, so the editor opens at 1.5, yet closing it must leave 1.8 in
    // the file. The stored wish then still holds on a larger display.
    storeScale ("1.8");
    {
        // The inner block ends the display override before the second editor opens; the first
        // editor is closed while it still applies.
        const ScopedDisplays displays ({ { 1600, 1000 } });
        open();
        editor.reset();
    }
    EXPECT_DOUBLE_EQ (storedScaleOnDisk(), 1.8);

    auto& e = open();
    e.setWindowScale (1.0f);
    editor.reset();
    EXPECT_DOUBLE_EQ (storedScaleOnDisk(), 1.0);
}
} // namespace
