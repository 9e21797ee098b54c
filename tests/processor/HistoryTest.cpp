/*
 * Tests an undo history that watches parameter gestures and turns them into steps holding all
 * values before and after. The tests play the user through drag or through single begin, set and
 * end calls, move a fake clock by hand, and then look at the undo and redo lists. Time matters
 * because gestures on the same parameter less than 650 ms apart can merge into one step.
 */
#include "support/ParameterHost.h"
#include "processor/History.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{

// A global, because History takes its clock as a plain function pointer, which can't carry test
// state of its own.
juce::uint32 testNow = 1000;
juce::uint32 testClock() { return testNow; }

// The order has to match clx::params::allIds(), since the same numbers pick parameters in the host
// and values within a step.
enum Index { horn, honk, drive, feedback, mix, input, output, bypass };

// The members depend on their order: JUCE must be running before the host exists, and the history
// refers to the host's state. Destruction runs the other way, so the history goes first.
// GoogleTest builds a new fixture for each test, and SetUp resets the clock, which would otherwise
// keep the previous test's time.
class HistoryTest : public ::testing::Test
{
protected:
    void SetUp() override { testNow = 1000; }

    juce::RangedAudioParameter& param (int index) { return host.param (clx::params::allIds()[index]); }

    void drag (int index, float normalised)
    {
        param (index).beginChangeGesture();
        param (index).setValueNotifyingHost (normalised);
        param (index).endChangeGesture();
    }

    size_t undoCount() const { return history.undoList().size(); }
    size_t redoCount() const { return history.redoList().size(); }

    juce::ScopedJuceInitialiser_GUI juce;
    ParameterHost host;
    clx::History history { host.apvts, &testClock };
};

TEST_F (HistoryTest, PressAndReleaseWithoutMovingRecordsNothing)
{
    param (horn).beginChangeGesture();
    param (horn).endChangeGesture();
    EXPECT_FALSE (history.canUndo());
}

// Values are stored in normalised form, which is why the step holds the very 0.25 that was sent.
TEST_F (HistoryTest, AStepHoldsAllEightValuesBeforeAndAfter)
{
    const auto before = history.snapshot();
    drag (honk, 0.25f);

    ASSERT_EQ (undoCount(), 1u);
    const auto step = history.undoList().back();
    EXPECT_EQ (step.before, before);
    EXPECT_EQ (step.after.size(), 8u);
    EXPECT_EQ (step.after[honk], 0.25f);
    EXPECT_EQ (step.paramIndex, (int) honk);
    EXPECT_EQ (step.timeMs, 1000u);
}

struct MergeCase
{
    const char* name;
    int first;
    int second;
    juce::uint32 startMs;
    juce::uint32 gapMs;
    size_t steps;
};

TEST_F (HistoryTest, QuickSecondGestureOnTheSameParameterMerges)
{
    // The window is open at its end: 649 ms merges and 650 ms doesn't. In the last case the clock
    // goes from 0xffffff00 past zero to 0x100; unsigned subtraction still gives 0x200, or 512 ms,
    // so the two merge.
    const MergeCase cases[] = {
        { "same knob inside the window", horn, horn, 1000, 649, 1 },
        { "same knob at the window's end", horn, horn, 1000, 650, 2 },
        { "other knob however quick", horn, honk, 1000, 0, 2 },
        { "counter wraps between the two", horn, horn, 0xffffff00u, 0x200, 1 },
    };

    for (const auto& c : cases)
    {
        // These resets happen outside a gesture, so they add no step and the count below starts
        // from zero.
        history.clear();
        for (int i = 0; i < 8; ++i)
            param (i).setValueNotifyingHost (param (i).getDefaultValue());

        testNow = c.startMs;
        drag (c.first, 0.3f);
        testNow = c.startMs + c.gapMs;
        drag (c.second, 0.6f);

        EXPECT_EQ (undoCount(), c.steps) << c.name;
    }
}

// The second drag merges into the first, which leaves a step whose before and after are equal.
// Such a step would undo nothing, so it is dropped.
TEST_F (HistoryTest, DraggingAwayAndBackInsideTheWindowRemovesTheStep)
{
    const float start = param (drive).getValue();
    drag (drive, 0.9f);
    testNow += 300;
    drag (drive, start);
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());
}

// The first and last drags are 2400 ms apart, far beyond the window, yet they form one step. Each
// merge moves the step's time forward, so the next gap is again just 600 ms.
TEST_F (HistoryTest, AMergeExtendsTheStepTimeSoAChainKeepsMerging)
{
    for (int i = 1; i <= 5; ++i)
    {
        testNow += 600;
        drag (horn, 0.15f * (float) i);
    }
    ASSERT_EQ (undoCount(), 1u);
    EXPECT_EQ (history.undoList().back().timeMs, testNow);
}

// The second gesture starts at 0.4 while the last step ended at 0.3. Merging them would hide the
// change in between, so they stay apart although only 10 ms have passed.
TEST_F (HistoryTest, AChangeBetweenTwoGesturesPreventsTheMerge)
{
    drag (horn, 0.3f);
    param (horn).setValueNotifyingHost (0.4f);
    testNow += 10;
    drag (horn, 0.6f);
    EXPECT_EQ (undoCount(), 2u);
}

TEST_F (HistoryTest, AfterUndoANewGestureNeverMergesAndEmptiesTheRedoList)
{
    drag (horn, 0.3f);
    testNow += 700;
    drag (horn, 0.6f);
    history.undo();
    ASSERT_TRUE (history.canRedo());

    testNow += 10;
    drag (horn, 0.8f);
    EXPECT_EQ (undoCount(), 2u);
    EXPECT_FALSE (history.canRedo());
    // The new step begins at the value that undo restored, not at the undone 0.6.
    EXPECT_FLOAT_EQ (history.undoList().back().before[horn], 0.3f);
}

// The 130 drags are a second apart and alternate between two parameters, so none merge. The first
// two are dropped, which leaves the drag with i = 2 at the front, horn at 3 / 200, and the one
// with i = 129 at the back, honk at 130 / 200.
TEST_F (HistoryTest, KeepsTheNewest128Steps)
{
    for (int i = 0; i < 130; ++i)
    {
        testNow += 1000;
        drag (i % 2 == 0 ? horn : honk, (float) (i + 1) / 200.0f);
    }

    const auto steps = history.undoList();
    ASSERT_EQ (steps.size(), 128u);
    EXPECT_FLOAT_EQ (steps.front().after[horn], 3.0f / 200.0f);
    EXPECT_FLOAT_EQ (steps.back().after[honk], 130.0f / 200.0f);
}

// A step is written when the number of open gestures returns to zero, so both changes share it. It
// carries the index of horn, which began first and ended last.
TEST_F (HistoryTest, NestedGesturesRecordOneStepAtTheLastEnd)
{
    param (horn).beginChangeGesture();
    param (honk).beginChangeGesture();
    param (horn).setValueNotifyingHost (0.2f);
    param (honk).setValueNotifyingHost (0.2f);
    param (honk).endChangeGesture();
    EXPECT_FALSE (history.canUndo());
    param (horn).endChangeGesture();

    ASSERT_EQ (undoCount(), 1u);
    EXPECT_EQ (history.undoList().back().paramIndex, (int) horn);
}

// If the stray end pushed the count of open gestures below zero, the following drag wouldn't bring
// it back to zero at its end and would be lost.
TEST_F (HistoryTest, UnbalancedEndIsIgnored)
{
    param (horn).endChangeGesture();
    drag (horn, 0.2f);
    EXPECT_EQ (undoCount(), 1u);
}

// The begin arrives while writing is set and is skipped, so the later end has no open gesture to
// close. The drag afterwards shows that the count is still balanced.
TEST_F (HistoryTest, GesturesWhileWritingAreNotCountedAndTheirEndIsIgnored)
{
    history.writing = 1;
    param (horn).beginChangeGesture();
    param (horn).setValueNotifyingHost (0.2f);
    history.writing = 0;
    param (horn).endChangeGesture();
    EXPECT_FALSE (history.canUndo());

    drag (honk, 0.2f);
    EXPECT_EQ (undoCount(), 1u);
}

TEST_F (HistoryTest, GesturesOffTheMessageThreadAreIgnored)
{
    // Joining straight away keeps the two threads from using the history at the same time. The
    // drag on the main thread then shows that the ignored one left no gesture open.
    std::thread other ([this] { drag (horn, 0.2f); });
    other.join();
    EXPECT_FALSE (history.canUndo());

    drag (honk, 0.2f);
    EXPECT_EQ (undoCount(), 1u);
}

TEST_F (HistoryTest, CheckpointAndCommitRecordOnlyARealChange)
{
    history.checkpoint();
    history.commit ("preset");
    EXPECT_FALSE (history.canUndo());

    // Committing again without a new checkpoint is harmless and adds nothing.
    history.commit ("preset");
    EXPECT_FALSE (history.canUndo());

    history.checkpoint();
    param (horn).setValueNotifyingHost (0.1f);
    param (mix).setValueNotifyingHost (0.2f);
    history.commit ("preset");
    ASSERT_EQ (undoCount(), 1u);
    // A commit can cover several parameters, here horn and mix, so its step names none and uses
    // -1.
    EXPECT_EQ (history.undoList().back().paramIndex, -1);

    // A commit never merges with a later gesture.
    testNow += 5;
    drag (horn, 0.7f);
    EXPECT_EQ (undoCount(), 2u);
}

TEST_F (HistoryTest, UndoAndRedoTouchOnlyTheParametersTheStepChanged)
{
    const float honkStart = param (honk).getValue();
    drag (honk, 0.9f);
    param (horn).setValueNotifyingHost (0.05f);

    history.undo();
    EXPECT_FLOAT_EQ (param (honk).getValue(), honkStart);
    EXPECT_FLOAT_EQ (param (horn).getValue(), 0.05f);
    EXPECT_FALSE (history.canUndo());
    EXPECT_TRUE (history.canRedo());

    param (horn).setValueNotifyingHost (0.07f);
    history.redo();
    EXPECT_FLOAT_EQ (param (honk).getValue(), 0.9f);
    EXPECT_FLOAT_EQ (param (horn).getValue(), 0.07f);
    EXPECT_TRUE (history.canUndo());
    EXPECT_FALSE (history.canRedo());
}

// Undo and redo set parameters themselves, and those changes must not come back as new steps.
TEST_F (HistoryTest, UndoAndRedoRecordNothingThemselves)
{
    drag (horn, 0.3f);
    testNow += 1000;
    drag (honk, 0.3f);
    history.undo();
    history.undo();
    EXPECT_EQ (redoCount(), 2u);
    history.redo();
    EXPECT_EQ (undoCount(), 1u);
    EXPECT_EQ (redoCount(), 1u);
    EXPECT_FLOAT_EQ (param (horn).getValue(), 0.3f);

    // One step is left to undo, so the second undo finds an empty list and does nothing. Likewise
    // the third redo comes after both steps are back.
    history.undo();
    history.undo();
    history.redo();
    history.redo();
    history.redo();
    EXPECT_EQ (undoCount(), 2u);
    EXPECT_EQ (redoCount(), 0u);
}

TEST_F (HistoryTest, ClearEmptiesBothListsAndTellsItsCallback)
{
    int calls = 0;
    history.onChange = [&] { ++calls; };
    drag (horn, 0.3f);
    testNow += 1000;
    drag (honk, 0.3f);
    history.undo();
    // One call for each of the two drags and one for the undo; clear then adds the fourth.
    EXPECT_EQ (calls, 3);

    history.clear();
    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());
    EXPECT_EQ (calls, 4);
}

} // namespace
