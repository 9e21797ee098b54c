// The refresh loop of a real editor on a clock the test moves: the time step, the logo light and
// the kicks, the timer rate, the undo and redo shortcuts and the power key.
#include "support/EditorFixture.h"
#include "support/GestureCounter.h"
#include "support/XErrors.h"

#include <cmath>

namespace
{
double fakeNow = 0.0;

double fakeClock()
{
    return fakeNow;
}

constexpr float kMinus6Db = 0.50119f, kMinus10Db = 0.31623f, kMinus20Db = 0.1f;

class RefreshLoop : public EditorTest
{
protected:
    // An editor whose next poll is its first on the test's clock.
    clx::Editor& openOnTestClock()
    {
        auto& e = open();
        fakeNow = 1000.0;
        e.clock = &fakeClock;
        e.lastTickSeconds = 0.0;
        e.silentSeconds = 0.0;
        return e;
    }

    // One poll `seconds` after the previous one, with these peaks waiting in the engine.
    void poll (double seconds, float out, float in = 0.0f)
    {
        fakeNow += seconds;
        auto& peaks = processor.engine.peaks;
        peaks[clx::Engine::inputLeft] = in;
        peaks[clx::Engine::inputRight] = in;
        peaks[clx::Engine::outputLeft] = out;
        peaks[clx::Engine::outputRight] = out;
        editor->refresh();
    }

    void show()
    {
        passXErrorsAsAHostDoes();
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (editor->isShowing());
    }
};

struct StepCase
{
    const char* name;
    bool first;
    double gap;
    double dt;
};

const StepCase kStepCases[] {
    { "firstPoll", true, 5.0, 1.0 / 30.0 },
    { "ordinaryGap", false, 0.1, 0.1 },
    { "longPauseIsLimited", false, 2.0, 0.5 },
    { "clockGoingBackwards", false, -1.0, 0.0 },
};

class TimeStep : public RefreshLoop, public ::testing::WithParamInterface<StepCase>
{
};

// A silent poll adds exactly its time step to the silence timer.
TEST_P (TimeStep, FollowsTheClock)
{
    auto& e = openOnTestClock();
    if (! GetParam().first)
        poll (0.0, 0.0f);
    e.silentSeconds = 0.0;

    poll (GetParam().gap, 0.0f);
    EXPECT_NEAR (e.silentSeconds, GetParam().dt, 1e-9);
    EXPECT_EQ (e.lastTickSeconds, fakeNow);
}

INSTANTIATE_TEST_SUITE_P (Window, TimeStep, ::testing::ValuesIn (kStepCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (RefreshLoop, LogoLightsAtOnceAndFadesToDark)
{
    auto& e = openOnTestClock();
    poll (0.0, kMinus6Db);
    EXPECT_FLOAT_EQ (e.logoLight, 1.0f);
    EXPECT_FLOAT_EQ (e.motionStage.glowLevel, 1.0f);

    for (int i = 1; i <= 16; ++i)
        poll (0.1, 0.0f);
    EXPECT_NEAR (e.logoLight, std::exp (-16.0 / 3.0), 1e-5);
    EXPECT_GT (e.logoLight, 0.004f);

    poll (0.1, 0.0f);
    EXPECT_EQ (e.logoLight, 0.0f) << "below the floor the light goes out";
    EXPECT_EQ (e.motionStage.glowLevel, 0.0f);
}

TEST_F (RefreshLoop, LevelsBetweenDarkAndFullLightPartly)
{
    auto& e = openOnTestClock();
    poll (0.0, std::pow (10.0f, -24.0f / 20.0f)); // -24 dBFS: half way between -42 and -6
    EXPECT_NEAR (e.logoLight, 0.5f, 1e-4f);
}

TEST_F (RefreshLoop, BypassDarkensTheLogoButNotTheMetersOrTheSilenceTimer)
{
    auto& e = openOnTestClock();
    show();
    param ("bypass").setValueNotifyingHost (1.0f);

    for (int i = 0; i < 20; ++i)
        poll (0.1, kMinus6Db, kMinus6Db);

    EXPECT_EQ (e.logoLight, 0.0f);
    EXPECT_EQ (e.kickLevel, 0.0f);
    EXPECT_EQ (e.motionStage.glowLevel, 0.0f);
    EXPECT_GT (e.outMeter.barL, 0.0f);
    EXPECT_GT (e.inMeter.barR, 0.0f);
    EXPECT_EQ (e.silentSeconds, 0.0);
    EXPECT_EQ (e.rateHz, 15);
}

struct KickCase
{
    const char* name;
    float level;
    double gap; // from the quiet poll after the burst to the second rise
    float secondLevel;
    bool firstKicks, secondKicks;
};

const KickCase kKickCases[] {
    { "secondRiseTooSoon", kMinus10Db, 0.03, 1.0f, true, false },
    { "secondRiseAfterTheSpacing", kMinus10Db, 0.05, 1.0f, true, true },
    { "tooQuietToKick", kMinus20Db, 0.05, kMinus20Db, false, false },
};

class Kick : public RefreshLoop, public ::testing::WithParamInterface<KickCase>
{
};

// A burst after silence, 0.1 s of silence, then a second rise.
TEST_P (Kick, NeedsALoudRiseAndSpacing)
{
    const auto& c = GetParam();
    auto& e = openOnTestClock();
    for (int i = 0; i < 5; ++i)
        poll (0.1, 0.0f);

    poll (0.1, c.level);
    EXPECT_EQ (e.kickLevel == 1.0f, c.firstKicks);

    poll (0.1, 0.0f);
    if (c.firstKicks)
        EXPECT_NEAR (e.kickLevel, std::exp (-0.1 / 0.05), 1e-5);

    poll (c.gap, c.secondLevel);
    EXPECT_EQ (e.kickLevel == 1.0f, c.secondKicks);
}

INSTANTIATE_TEST_SUITE_P (Window, Kick, ::testing::ValuesIn (kKickCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (RefreshLoop, HiddenWindowRunsSlowWhateverTheLevels)
{
    auto& e = openOnTestClock();
    show();
    poll (0.1, kMinus6Db, kMinus6Db);
    EXPECT_EQ (e.rateHz, 15);

    e.setVisible (false);
    poll (0.1, kMinus6Db, kMinus6Db);
    EXPECT_EQ (e.rateHz, 4);
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 250);
}

TEST_F (RefreshLoop, SilenceSlowsTheTimerOnceEverythingHasSettled)
{
    auto& e = openOnTestClock();
    show();

    poll (0.1, kMinus6Db);
    EXPECT_EQ (e.rateHz, 15);

    // Over a second of silence, but the meter bars and the light are still falling.
    for (int i = 0; i < 12; ++i)
        poll (0.1, 0.0f);
    EXPECT_GT (e.silentSeconds, 1.0);
    EXPECT_EQ (e.rateHz, 15);

    for (int i = 0; i < 20; ++i)
        poll (0.1, 0.0f);
    EXPECT_EQ (e.rateHz, 4);
    EXPECT_EQ (e.getTimerInterval(), 250);

    // Just under the threshold keeps it idle; just over wakes it at the next poll.
    poll (0.25, 0.0f, std::pow (10.0f, -70.5f / 20.0f));
    EXPECT_EQ (e.rateHz, 4);
    poll (0.25, 0.0f, std::pow (10.0f, -69.5f / 20.0f));
    EXPECT_EQ (e.silentSeconds, 0.0);
    EXPECT_EQ (e.rateHz, 15);
    EXPECT_EQ (e.getTimerInterval(), 66);
}

// The key as plain fields: gtest keeps its copies of the cases to the end of the process, past the
// leak detector's count of KeyPress objects.
struct ShortcutCase
{
    const char* name;
    int keyCode;
    int modifiers;
    juce::juce_wchar text;
    bool afterUndo;
    bool handled;
    float horn;
};

constexpr int kCommand = juce::ModifierKeys::commandModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;

// The step the shortcuts work on: the next preset moves the horn from 50 to 59.
const ShortcutCase kShortcutCases[] {
    { "commandZUndoes", 'z', kCommand, 'z', false, true, 50.0f },
    { "keyCodeWithoutTextUndoes", 'Z', kCommand, 0, false, true, 50.0f },
    { "commandShiftZRedoes", 'Z', kCommand | kShift, 'Z', true, true, 59.0f },
    { "commandYRedoes", 'y', kCommand, 'y', true, true, 59.0f },
    // As X delivers them: with Ctrl held the text is the control character, the key code the letter.
    { "ctrlZFromXUndoes", 'z', kCommand, 0x1a, false, true, 50.0f },
    { "ctrlShiftZFromXRedoes", 'Z', kCommand | kShift, 0x1a, true, true, 59.0f },
    { "ctrlYFromXRedoes", 'y', kCommand, 0x19, true, true, 59.0f },
    { "ctrlXFromXIsNotHandled", 'x', kCommand, 0x18, false, false, 59.0f },
    { "plainZIsNotHandled", 'z', 0, 'z', false, false, 59.0f },
    { "shiftZIsNotHandled", 'Z', kShift, 'Z', false, false, 59.0f },
    { "otherCommandKeyIsNotHandled", 'x', kCommand, 'x', false, false, 59.0f },
};

class Shortcut : public RefreshLoop, public ::testing::WithParamInterface<ShortcutCase>
{
};

TEST_P (Shortcut, UndoesAndRedoesAndRefreshes)
{
    const auto& c = GetParam();
    auto& e = open();
    e.nextKey.onClick();
    if (c.afterUndo)
    {
        processor.history.undo();
        e.refresh();
    }
    const float before = plain ("horn");

    EXPECT_EQ (e.keyPressed (juce::KeyPress (c.keyCode, c.modifiers, c.text)), c.handled);
    EXPECT_NEAR (plain ("horn"), c.handled ? c.horn : before, 1e-4f);
    EXPECT_EQ (e.undoKey.isEnabled(), processor.history.canUndo());
    EXPECT_EQ (e.redoKey.isEnabled(), processor.history.canRedo());
}

INSTANTIATE_TEST_SUITE_P (Window, Shortcut, ::testing::ValuesIn (kShortcutCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (RefreshLoop, PowerKeyTogglesBypassInOneHostGestureEach)
{
    auto& e = open();
    GestureCounter gestures (param ("bypass"));

    e.powerKey.onClick();
    EXPECT_EQ (plain ("bypass"), 1.0f);
    EXPECT_FALSE (e.powerKey.engaged);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);

    e.powerKey.onClick();
    EXPECT_EQ (plain ("bypass"), 0.0f);
    EXPECT_TRUE (e.powerKey.engaged);
    EXPECT_EQ (gestures.begins, 2);
    EXPECT_EQ (gestures.ends, 2);
}

TEST_F (RefreshLoop, PeaksAreTakenOncePerPoll)
{
    auto& e = openOnTestClock();
    poll (0.1, kMinus6Db, kMinus10Db);
    for (const auto& peak : processor.engine.peaks)
        EXPECT_EQ (peak.load(), 0.0f);
    EXPECT_GT (e.inMeter.barL, 0.0f);
    EXPECT_GT (e.outMeter.barL, e.inMeter.barL);
}
} // namespace
