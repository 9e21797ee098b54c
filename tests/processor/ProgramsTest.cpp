/*
 * Checks how the processor moves between its sixteen factory presets, the host's program
 * interface, the reset and the two settings slots. Each test acts on the fixture's processor, then
 * reads plain parameter values, the current preset index and the number of undo steps. Slot 0 is A
 * and slot 1 is B, and a preset index of -1 stands for settings that are not a factory preset. The
 * expected step counts depend on the order of the calls before them.
 */
#include "support/ProcessorFixture.h"

#include "processor/Parameters.h"
#include "processor/Presets.h"

#include <thread>

namespace
{

struct StepCase
{
    const char* name;
    int from;
    int delta;
    int to;
};

// Steps wrap around the sixteen presets, so 15 + 1 gives 0 and 0 - 1 gives 15. From -1 there is no
// neighbour: a forward step lands on 0, while a backward step or a zero lands on 15.
TEST_F (ProcessorTest, StepPresetWrapsAtBothEndsAndLeavesAFileAtTheEnds)
{
    const StepCase cases[] = {
        { "next", 3, 1, 4 },
        { "previous", 3, -1, 2 },
        { "next from the last", 15, 1, 0 },
        { "previous from the first", 0, -1, 15 },
        { "next from a file", -1, 1, 0 },
        { "previous from a file", -1, -1, 15 },
        { "zero from a file", -1, 0, 15 },
    };

    for (const auto& c : cases)
    {
        processor.currentPreset = c.from;
        processor.stepPreset (c.delta);
        EXPECT_EQ (processor.currentPreset, c.to) << c.name;
        EXPECT_EQ (processor.presetDisplayName(),
                   juce::String (clx::presets::all()[(size_t) c.to].name).toUpperCase()) << c.name;
    }
}

TEST_F (ProcessorTest, ProgramInterfaceCoversTheSixteenFactoryPresets)
{
    EXPECT_EQ (processor.getNumPrograms(), 16);
    EXPECT_EQ (processor.getProgramName (0), "Cheap Bullhorn");
    EXPECT_EQ (processor.getProgramName (15), "Cupped Hands");
    EXPECT_EQ (processor.getProgramName (-1), "");
    EXPECT_EQ (processor.getProgramName (16), "");

    processor.changeProgramName (3, "Renamed");
    EXPECT_EQ (processor.getProgramName (3), "Heavy Honk");

    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (plain ("honk"), 8.0f);
    // -0.6 passes through the normalised 0 to 1 range, as 23.4 / 48 = 0.4875, and may come back
    // with a rounding error.
    EXPECT_NEAR (plain ("output"), -0.6f, 1.0e-4f);

    // The host has no number for settings from a file, so -1 is reported to it as program 0.
    processor.currentPreset = -1;
    EXPECT_EQ (processor.getCurrentProgram(), 0);
}

TEST_F (ProcessorTest, OutOfRangeProgramsChangeNothing)
{
    processor.loadFactoryPreset (5);
    const auto before = processor.captureValues();
    const auto steps = undoCount();

    for (const int index : { 16, -1, 1000 })
    {
        processor.loadFactoryPreset (index);
        processor.setCurrentProgram (index);
    }

    EXPECT_EQ (processor.currentPreset, 5);
    EXPECT_EQ (processor.captureValues(), before);
    EXPECT_EQ (undoCount(), steps);
}

TEST_F (ProcessorTest, APresetFromTheEditorIsOneUndoStepAndReloadingItIsNone)
{
    processor.loadFactoryPreset (12);
    ASSERT_EQ (undoCount(), 1u);

    processor.loadFactoryPreset (12);
    EXPECT_EQ (undoCount(), 1u);

    processor.history.undo();
    EXPECT_EQ (plain ("feedback"), 10.0f);
    EXPECT_EQ (plain ("output"), 0.0f);
}

TEST_F (ProcessorTest, ReloadingTheSamePresetStillClearsTheUserName)
{
    processor.currentPreset = 0;
    juce::String error;
    const juce::TemporaryFile file (".brayolapreset");
    ASSERT_TRUE (processor.savePresetFile (file.getFile(), error)) << error;
    ASSERT_TRUE (processor.loadPresetFile (file.getFile(), error)) << error;
    ASSERT_FALSE (processor.getUserPresetName().isEmpty());

    // The user name has to go even when the load finds no value to change.
    processor.loadFactoryPreset (0);
    EXPECT_TRUE (processor.getUserPresetName().isEmpty());
    EXPECT_EQ (processor.presetDisplayName(), "CHEAP BULLHORN");
}

TEST_F (ProcessorTest, AHostProgramChangeOffTheMessageThreadRecordsNoStep)
{
    std::thread host ([this] { processor.setCurrentProgram (8); });
    // The join orders the thread's writes before the checks, and shows that the values are set
    // when the call returns, not later by a message loop.
    host.join();

    EXPECT_EQ (processor.currentPreset, 8);
    EXPECT_EQ (plain ("drive"), 63.0f);
    EXPECT_FALSE (processor.history.canUndo());
}

TEST_F (ProcessorTest, DisplayNameFallsBackToUser)
{
    processor.currentPreset = -1;
    EXPECT_EQ (processor.presetDisplayName(), "USER");
}

TEST_F (ProcessorTest, ResetSetsTheDefaultsKeepsBypassAndIsOneStep)
{
    processor.loadFactoryPreset (14);
    param ("bypass").setValueNotifyingHost (1.0f);
    // Drops the step of the preset load, so that the count below is the reset's own.
    processor.history.clear();

    processor.resetToDefault();
    for (const auto& row : clx::params::specs())
        EXPECT_EQ (plain (row.id), row.def) << row.id;
    EXPECT_EQ (plain ("bypass"), 1.0f);
    EXPECT_EQ (processor.currentPreset, 0);
    EXPECT_EQ (undoCount(), 1u);
}

TEST_F (ProcessorTest, SlotsKeepTheirOwnSettingsAndEachSwitchIsOneStep)
{
    processor.selectSlot (1);
    EXPECT_EQ (processor.activeSlot, 1);
    EXPECT_EQ (undoCount(), 0u) << "switching between equal slots changes no value";

    drag ("honk", 2.0f);
    processor.loadFactoryPreset (6);
    processor.selectSlot (0);
    EXPECT_EQ (plain ("honk"), 5.0f);
    EXPECT_EQ (processor.currentPreset, 0);

    processor.selectSlot (1);
    EXPECT_EQ (processor.currentPreset, 6);
    EXPECT_EQ (plain ("feedback"), 35.0f);
    // The four steps are the drag, the preset load, the switch to A and the switch back to B.
    EXPECT_EQ (undoCount(), 4u);

    // Undoing the last switch brings back A's values, feedback 10 and honk 5, while B stays
    // active.
    processor.history.undo();
    EXPECT_EQ (processor.activeSlot, 1) << "the history holds values only";
    EXPECT_EQ (plain ("feedback"), 10.0f);
    EXPECT_EQ (plain ("honk"), 5.0f);
}

struct SelectCase
{
    int requested;
    int active;
};

TEST_F (ProcessorTest, SelectSlotMapsAnyNumberToAOrB)
{
    // The order makes each case a real switch, to B, A, B and A, from a start in A.
    const SelectCase cases[] = { { 5, 1 }, { -3, 0 }, { 1, 1 }, { 0, 0 } };

    for (const auto& c : cases)
    {
        processor.selectSlot (c.requested);
        EXPECT_EQ (processor.activeSlot, c.active) << c.requested;
    }
}

TEST_F (ProcessorTest, SelectingTheActiveSlotDoesNothing)
{
    drag ("horn", 20.0f);
    processor.selectSlot (0);
    // The drag changed only the live values. Had the call stored them in slot 0, the two stored
    // slots would differ.
    EXPECT_EQ (processor.storedSlot (0).values, processor.storedSlot (1).values);
    EXPECT_EQ (undoCount(), 1u);
}

TEST_F (ProcessorTest, CopyWithAActiveFillsBWithoutAStep)
{
    processor.loadFactoryPreset (9);
    processor.history.clear();
    processor.copyAToB();
    EXPECT_FALSE (processor.history.canUndo());
    EXPECT_EQ (processor.storedSlot (1).preset, 9);

    processor.loadFactoryPreset (3);
    processor.selectSlot (1);
    EXPECT_EQ (processor.currentPreset, 9);
    EXPECT_EQ (plain ("drive"), 54.0f);
}

TEST_F (ProcessorTest, CopyWithBActiveIsOneStepThatUndoes)
{
    processor.loadFactoryPreset (2);
    processor.selectSlot (1);
    processor.loadFactoryPreset (11);
    const auto bValues = processor.captureValues();
    const auto steps = undoCount();

    // With B active the copy replaces the live values, so it needs an undo step, unlike the copy
    // with A active.
    processor.copyAToB();
    EXPECT_EQ (processor.activeSlot, 1);
    EXPECT_EQ (processor.currentPreset, 2);
    EXPECT_EQ (plain ("honk"), 3.5f);
    EXPECT_EQ (undoCount(), steps + 1);

    processor.history.undo();
    EXPECT_EQ (processor.captureValues(), bValues);
}

} // namespace
