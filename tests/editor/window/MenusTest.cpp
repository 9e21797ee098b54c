// The menus of a real editor item by item, the preset choosers through the chooser hook, and the
// notice card that failed preset files and the About item show.
#include "support/EditorFixture.h"
#include "support/MenuRows.h"

#include "editor/Theme.h"
#include "processor/Identity.h"
#include "processor/Parameters.h"
#include "processor/Presets.h"

namespace
{
// Opens a real editor on the fixture's processor, turns each of its popup menus into plain rows,
// and compares the rows' text or runs their actions directly, with no popup on screen. Tests of
// the choosers install a hook that records each request in `call`, so no native dialog opens. What
// follows a choice is tested separately, by handing a file straight to `savePresetTo` or
// `loadPresetFrom`. Results are read from the editor's own members, chiefly the notice card and
// the preset well, and from the processor.
const juce::String kEllipsis = juce::String::charToString ((juce::juce_wchar) 0x2026);

// The last chooser request the hook received. The defaults mean that none has arrived yet.
struct ChooserCall
{
    int flags = -1;
    juce::String patterns;
    juce::File initial;
    int count = 0;
};

class Menus : public EditorTest
{
protected:
    // The hook writes into this fixture, so a test reads `call` after running the action; each
    // request overwrites the one before.
    clx::Editor& openWithHook()
    {
        auto& e = open();
        e.chooserHook = [this] (int flags, const juce::String& patterns, const juce::File& initial) {
            // The right side is built before the assignment, so `count` carries over while the
            // other fields are replaced: 0 becomes 1, then 2.
            call = { flags, patterns, initial, call.count + 1 };
        };
        return e;
    }

    // Uses EXPECT_TRUE because gtest's ASSERT macros return without a value and so cannot be used
    // in a function that returns one.
    juce::File writeFile (const juce::String& name, const juce::String& text)
    {
        const auto file = scratch.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    ChooserCall call;
};

TEST_F (Menus, MainMenuOffersResetPresetFilesAndTheUpdateCheck)
{
    auto& e = openWithHook();
    const auto rows = rowsOf (e.mainMenu());
    EXPECT_EQ (describe (rows),
               (std::vector<juce::String> { "Reset to default", "---", "Save preset" + kEllipsis,
                                            "Load preset" + kEllipsis, "---", "Check for updates" + kEllipsis }));

    rowNamed (rows, "Save preset" + kEllipsis).action();
    EXPECT_EQ (call.flags, 134);
    rowNamed (rows, "Load preset" + kEllipsis).action();
    EXPECT_EQ (call.flags, 5);
    // One request per action: a row that opened two choosers, or none, would miss this total even
    // if the flags matched.
    EXPECT_EQ (call.count, 2);
}

TEST_F (Menus, PresetMenuGroupsTheFactoryPresetsAndTicksTheCurrentOne)
{
    // Index 3 is the preset the expected rows below mark as ticked, so the two must change
    // together.
    processor.loadFactoryPreset (3);
    auto& e = open();
    const auto rows = rowsOf (e.presetMenu());
    const auto categories = clx::presets::categories();
    // One row per category, then the separator and the load item. It asserts because the loop
    // indexes `rows` by category.
    ASSERT_EQ (rows.size(), (size_t) categories.size() + 2);

    int listed = 0, ticked = 0;
    for (int c = 0; c < categories.size(); ++c)
    {
        const auto& row = rows[(size_t) c];
        EXPECT_EQ (row.text, categories[c]);
        EXPECT_TRUE (row.enabled);
        ASSERT_TRUE (row.isSubMenu) << row.text;

        std::vector<juce::String> expected;
        // Scans the whole factory list for each category, so `i` stays the global preset index and
        // the tick is expected in whichever submenu holds preset 3. Within a submenu the list's
        // order is kept.
        for (int i = 0; i < (int) clx::presets::all().size(); ++i)
            if (categories[c] == clx::presets::all()[(size_t) i].category)
                expected.push_back (juce::String (clx::presets::all()[(size_t) i].name) + (i == 3 ? " (ticked)" : ""));
        EXPECT_EQ (describe (row.subRows), expected) << row.text;

        listed += (int) expected.size();
        for (const auto& item : row.subRows)
            ticked += item.ticked ? 1 : 0;
    }
    // Catches a preset whose category is absent from `categories()`: no submenu would expect it,
    // and the sum would fall short.
    EXPECT_EQ (listed, (int) clx::presets::all().size());
    EXPECT_EQ (ticked, 1);
    EXPECT_EQ (rows[rows.size() - 2].describe(), "---");
    EXPECT_EQ (rows.back().describe(), "Load preset" + kEllipsis);
}

TEST_F (Menus, AfterAPresetFileNoFactoryPresetIsTicked)
{
    const auto file = scratch.getChildFile ("Mine.brayolapreset");
    juce::String error;
    ASSERT_TRUE (processor.savePresetFile (file, error)) << error;

    auto& e = open();
    e.loadPresetFrom (file);
    // -1 matches no factory index, which is why no item below may carry a tick.
    EXPECT_EQ (processor.currentPreset, -1);
    EXPECT_FALSE (e.presetWell.factory);
    EXPECT_FALSE (e.noticeCard.isVisible());

    for (const auto& category : rowsOf (e.presetMenu()))
        for (const auto& item : category.subRows)
                EXPECT_FALSE (item.ticked) << item.text;
}

TEST_F (Menus, SettingsMenuHoldsSizesNoticesAboutAndVersion)
{
    auto& e = open();
    const auto rows = rowsOf (e.settingsMenu());
    EXPECT_EQ (describe (rows), (std::vector<juce::String> { "Window size >", "---", "Third-party notices" + kEllipsis,
                                                            "---", "About Hollerdyne" + kEllipsis,
                                                            "Version 1.0.0 (off)" }));
    // Counted from `kSizes`, so a new window size needs no change here.
    EXPECT_EQ (rows[0].subRows.size(), std::size (clx::Editor::kSizes));

    rowNamed (rows, "Third-party notices" + kEllipsis).action();
    EXPECT_TRUE (e.noticesOverlay.isVisible());
    e.noticesOverlay.dismiss();

    rowNamed (rows, "About Hollerdyne" + kEllipsis).action();
    EXPECT_TRUE (e.noticeCard.isVisible());
    EXPECT_EQ (e.noticeCard.heading, "Hollerdyne");
    EXPECT_EQ (e.noticeCard.bodyText, "Version 1.0.0. A handheld megaphone for your voice: band, honk, drive and slap.\n"
                                      "Quorvane, "
                                          + juce::String (clx::kMakerDomain));
}

TEST_F (Menus, HelpMenuListsEveryControl)
{
    // Called on the class, so this test opens no editor.
    const auto rows = rowsOf (clx::Editor::helpMenu());
    std::vector<juce::String> expected { "# Controls" };
    // The expected rows come from the parameter specs in their order; only the header and the
    // ENGAGE row, which has no spec text here, are written out.
    for (const auto& spec : clx::params::specs())
        expected.push_back (juce::String (spec.name) + ": " + spec.help);
    expected.push_back ("ENGAGE: the megaphone in or out, click-free.");
    EXPECT_EQ (describe (rows), expected);
    // Row 0 is the header, so this pins the first control by name, which the comparison with the
    // specs cannot do.
    EXPECT_TRUE (rows[1].text.startsWith ("HORN: "));

    for (const auto& row : rows)
        if (! row.header)
            EXPECT_TRUE (row.action != nullptr) << row.text;
}

TEST_F (Menus, SaveChooserProposesThePresetNameInThePresetFolder)
{
    auto& e = openWithHook();
    ASSERT_EQ (e.presetWell.presetName, "CHEAP BULLHORN");
    e.openSavePreset();

    EXPECT_EQ (call.flags, 134);
    EXPECT_EQ (call.patterns, "*.brayolapreset");
    // The well shows capitals, but the proposed file name is lower case and has no extension.
    EXPECT_EQ (call.initial, ClamorexProcessor::presetFolder().getChildFile ("cheap bullhorn"));
    EXPECT_TRUE (ClamorexProcessor::presetFolder().isDirectory());
    // With the hook in place no real chooser object is left behind.
    EXPECT_EQ (e.chooser, nullptr);
}

TEST_F (Menus, LoadChooserOpensThePresetFolderForEveryPresetKind)
{
    auto& e = openWithHook();
    e.openLoadPreset();

    EXPECT_EQ (call.flags, 5);
    EXPECT_EQ (call.patterns, "*.brayolapreset;*.megaphonepreset;*.dinwhistlepreset;*.clxmpreset");
    EXPECT_EQ (call.initial, ClamorexProcessor::presetFolder());
    EXPECT_TRUE (ClamorexProcessor::presetFolder().isDirectory());
}

TEST_F (Menus, CancelledChoosersChangeNothing)
{
    auto& e = open();
    // An empty File is what a JUCE chooser returns when the user cancels.
    e.savePresetTo (juce::File());
    e.loadPresetFrom (juce::File());
    EXPECT_FALSE (e.noticeCard.isVisible());
    EXPECT_EQ (processor.currentPreset, 0);
    // Searches subfolders too; a folder that was never created also gives an empty list.
    EXPECT_TRUE (ClamorexProcessor::presetFolder().findChildFiles (juce::File::findFiles, true).isEmpty());
}

TEST_F (Menus, FailedLoadShowsTheProcessorsSentenceAndStillRefreshes)
{
    const auto bad = writeFile ("broken.brayolapreset", "not a preset");
    juce::String expected;
    // A separate processor supplies the expected sentence, so the wording is not copied here and
    // the fixture's processor is untouched by the trial load.
    ClamorexProcessor probe;
    ASSERT_FALSE (probe.loadPresetFile (bad, expected));

    auto& e = open();
    // Loaded behind the open editor's back, with no refresh in between, so the well can show
    // preset 5 at the end only if the failed load refreshes the window.
    processor.loadFactoryPreset (5);
    e.loadPresetFrom (bad);

    EXPECT_TRUE (e.noticeCard.isVisible());
    EXPECT_EQ (e.noticeCard.heading, "Preset not loaded");
    EXPECT_EQ (e.noticeCard.bodyText, expected);
    EXPECT_EQ (e.presetWell.presetName, juce::String (clx::presets::all()[5].name).toUpperCase());
}

TEST_F (Menus, FailedSaveShowsTheProcessorsSentence)
{
    // A plain file takes the place of the target's parent folder, so the save cannot create
    // anything beneath it.
    writeFile ("blocker", "a file where the folder should be");
    const auto target = scratch.getChildFile ("blocker").getChildFile ("mine.brayolapreset");

    auto& e = open();
    e.savePresetTo (target);
    EXPECT_TRUE (e.noticeCard.isVisible());
    EXPECT_EQ (e.noticeCard.heading, "Preset not saved");
    EXPECT_TRUE (e.noticeCard.bodyText.startsWith ("The preset could not be written to ")) << e.noticeCard.bodyText;
}

TEST_F (Menus, SuccessfulSaveShowsNoNotice)
{
    auto& e = open();
    const auto target = ClamorexProcessor::presetFolder().getChildFile ("mine.brayolapreset");
    // `savePresetTo` is called without going through `openSavePreset`, so the test makes the
    // folder itself.
    ClamorexProcessor::presetFolder().createDirectory();
    e.savePresetTo (target);
    EXPECT_FALSE (e.noticeCard.isVisible());
    EXPECT_TRUE (target.existsAsFile());
}

// The notice card painted at a window size: the card's fill sits in the middle, the dimmed window around it.
class NoticeCard : public Menus, public ::testing::WithParamInterface<float>
{
};

TEST_P (NoticeCard, IsCentredAndAClickHidesIt)
{
    auto& e = open();
    e.setWindowScale (GetParam());
    e.showNotice ("Preset not loaded", "That preset file could not be read.");
    ASSERT_EQ (e.noticeCard.getBounds(), e.getLocalBounds());
    ASSERT_TRUE (e.noticeCard.isVisible());

    // Cleared to transparent, so the alpha read outside the card comes from the card's own
    // painting alone.
    juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (image);
        e.noticeCard.paint (g);
    }
    const int cx = e.getWidth() / 2, cy = e.getHeight() / 2;
    const auto card = juce::Colour (0xff0d0e10);
    const auto dim = juce::Colours::black.withAlpha (0.6f);
    struct Probe
    {
        int x, y;
        bool inCard;
    };
    // Row cy + 40 runs between the body text and the "OK" label; the card spans 420 x 150.
    const Probe probes[] {
        { cx, cy + 40, true },        { cx - 205, cy + 40, true }, { cx + 205, cy + 40, true },
        { cx - 215, cy + 40, false }, { cx + 215, cy + 40, false }, { cx, cy - 70, true },
        { cx, cy - 80, false },       { cx, cy + 80, false },
    };
    for (const auto& p : probes)
    {
        const auto pixel = image.getPixelAt (p.x, p.y);
        if (p.inCard)
            EXPECT_EQ (pixel.getARGB(), card.getARGB()) << p.x << "," << p.y;
        else
            EXPECT_NEAR (pixel.getAlpha(), dim.getAlpha(), 1) << p.x << "," << p.y;
    }

    const auto now = juce::Time::getCurrentTime();
    // The click lands in the window's corner, outside the card, so hiding must not depend on
    // hitting the "OK" label.
    e.noticeCard.mouseUp (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 3.0f, 3.0f }, {}, 0.0f,
                                            0.0f, 0.0f, 0.0f, 0.0f, &e.noticeCard, &e.noticeCard, now, { 3.0f, 3.0f },
                                            now, 1, false));
    EXPECT_FALSE (e.noticeCard.isVisible());
}

// gtest allows no dots in these names, so the scale is written as a percentage: 0.75 gives
// `scale75`.
INSTANTIATE_TEST_SUITE_P (Window, NoticeCard, ::testing::Values (0.75f, 1.0f, 1.25f, 2.0f),
                          [] (const auto& info) { return "scale" + std::to_string (juce::roundToInt (100 * info.param)); });

TEST_F (Menus, ASecondNoticeReplacesTheFirst)
{
    auto& e = open();
    e.showNotice ("First", "one");
    e.showNotice ("Second", "two");
    EXPECT_EQ (e.noticeCard.heading, "Second");
    EXPECT_EQ (e.noticeCard.bodyText, "two");
    // In JUCE a higher child index is nearer the front.
    EXPECT_GT (e.getIndexOfChildComponent (&e.noticeCard), e.getIndexOfChildComponent (&e.noticesOverlay))
        << "brought to the front";
}
} // namespace
