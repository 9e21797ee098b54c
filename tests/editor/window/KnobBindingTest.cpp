// The seven knobs of a real editor on a real processor: where they sit, their texts, and how they
// reach the parameters (gestures, undo steps, the return to default, host automation).
#include "support/EditorFixture.h"
#include "support/GestureCounter.h"

#include "processor/Parameters.h"

namespace
{
using KnobMember = std::unique_ptr<clx::ui::KitKnob> clx::Editor::*;

struct PlacementCase
{
    const char* id;
    // A pointer to member lets the static table name a knob before any editor exists; each test
    // applies it to its own editor.
    KnobMember member;
    // In logical canvas coordinates, not relative to the knob component.
    juce::Point<float> centre;
    float diameter;
    bool bipolar;
    const char* title;
    const char* minLabel;
    const char* maxLabel;
};

// The large and middle knobs mirror each other about the canvas centre: 480 - 312 = 168 and 480 +
// 312 = 792. The foot knobs have no texts of their own because the canvas draws their captions and
// values.
const PlacementCase kPlacements[] {
    { "horn", &clx::Editor::hornKnob, { 168, 292 }, 160, false, "HORN", "PA", "NARROW" },
    { "honk", &clx::Editor::honkKnob, { 792, 292 }, 160, false, "HONK", "0 DB", "+8 DB" },
    { "drive", &clx::Editor::driveKnob, { 168, 482 }, 72, false, "DRIVE", "", "" },
    { "feedback", &clx::Editor::feedbackKnob, { 792, 482 }, 72, false, "FEEDBACK", "", "" },
    { "mix", &clx::Editor::mixKnob, { 296, 572 }, 24, false, "", "", "" },
    { "input", &clx::Editor::inputKnob, { 372, 572 }, 24, true, "", "", "" },
    { "output", &clx::Editor::outputKnob, { 444, 572 }, 24, true, "", "", "" },
};

class KnobBinding : public EditorTest
{
protected:
    // Positions are relative to the knob. The event counts as dragged as soon as its position
    // differs from where the button went down.
    juce::MouseEvent event (clx::ui::KitKnob& knob, juce::Point<float> pos, juce::ModifierKeys mods,
                            juce::Point<float> downAt)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &knob, &knob, now, downAt, now, 1, pos != downAt);
    }

    // Press on the disc centre, drag by dx pixels to the right, release.
    void drag (clx::ui::KitKnob& knob, float dx, juce::ModifierKeys keys = {})
    {
        // The button is added to the given keys for press and drag, while the release below
        // carries the keys alone, as the button is up by then.
        const auto left = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
        const auto c = knob.centre;
        const auto to = c + juce::Point<float> (dx, 0.0f);
        knob.mouseDown (event (knob, c, left, c));
        // With no distance there is no drag event at all, which makes the call a plain click; the
        // alt-click case relies on this.
        if (dx != 0.0f)
            knob.mouseDrag (event (knob, to, left, c));
        knob.mouseUp (event (knob, to, keys, c));
    }

    void setPlain (const juce::String& id, float value)
    {
        param (id).setValueNotifyingHost (param (id).convertTo0to1 (value));
    }
};

TEST_F (KnobBinding, EachKnobSitsWhereTheLayoutPutsItWithItsOwnTexts)
{
    auto& e = open();
    for (const auto& c : kPlacements)
    {
        auto& knob = *(e.*c.member);
        const auto& spec = clx::params::spec (c.id);
        EXPECT_EQ (knob.getParentComponent(), &e.logicalCanvas) << c.id;
        // The knob's centre is local to its component, so adding the component's position gives
        // canvas coordinates. All the numbers are whole, so exact comparison works.
        EXPECT_EQ (knob.getPosition().toFloat() + knob.centre, c.centre) << c.id;
        EXPECT_EQ (knob.diameter, c.diameter) << c.id;
        EXPECT_EQ (knob.painter.bipolar, c.bipolar) << c.id;
        EXPECT_EQ (knob.getName(), juce::String (spec.name)) << c.id;
        EXPECT_EQ (knob.texts.title, juce::String (c.title)) << c.id;
        EXPECT_EQ (knob.texts.minLabel, juce::String (c.minLabel)) << c.id;
        EXPECT_EQ (knob.texts.maxLabel, juce::String (c.maxLabel)) << c.id;
        // The expected tooltip is built from the parameter's spec, so a change of range or help
        // text there needs no change here.
        EXPECT_EQ (knob.getTooltip(), juce::String (spec.name) + ": " + spec.help + " ("
                                          + clx::params::format (c.id, spec.min) + " to "
                                          + clx::params::format (c.id, spec.max) + ")")
            << c.id;
        EXPECT_EQ (knob.getValue(), (double) plain (c.id)) << c.id;
    }
}

TEST_F (KnobBinding, HornAndHonkTextsFollowTheHornBand)
{
    auto& e = open();
    // Both values are set explicitly because the honk sub-text depends on horn as well as honk.
    setPlain ("horn", 50.0f);
    setPlain ("honk", 5.0f);

    EXPECT_EQ (e.hornKnob->valueText (e.hornKnob->getValue()), "50 %");
    EXPECT_EQ (e.hornKnob->subText (e.hornKnob->getValue()), "500 HZ - 4.0 KHZ");
    EXPECT_EQ (e.honkKnob->valueText (e.honkKnob->getValue()), "+5.0 DB");
    EXPECT_EQ (e.honkKnob->subText (e.honkKnob->getValue()), "AT 2.0 KHZ");
    EXPECT_EQ (e.driveKnob->valueText (44.5), "44 %") << "ties go to the even integer";
    // A knob without a sub-text holds an empty function, so code must test it before calling it.
    EXPECT_FALSE (e.driveKnob->subText);

    // The honk sub-text reads the horn knob, so the refresh picks up a horn move.
    e.refresh();
    EXPECT_EQ (e.honkSubText, "AT 2.0 KHZ");
    setPlain ("horn", 0.0f);
    e.refresh();
    // Compares the stored text with a freshly computed one. The next check is needed as well, to
    // show that moving horn changed the text at all.
    EXPECT_EQ (e.honkSubText, e.honkKnob->subText (e.honkKnob->getValue()));
    EXPECT_NE (e.honkSubText, "AT 2.0 KHZ");
}

TEST_F (KnobBinding, OneDragIsOneHostGestureAndOneUndoStep)
{
    auto& e = open();
    // Attached before the drag so that it sees the gesture begin.
    GestureCounter gestures (param ("horn"));

    drag (*e.hornKnob, 26.0f); // a tenth of the large knob's 260-pixel sweep
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    // Starting from 50, a tenth of the sweep adds 10 points on the percent scale.
    EXPECT_NEAR (plain ("horn"), 60.0f, 0.01f);
    // Fatal, because the undo below makes sense only if the drag left exactly one step.
    ASSERT_EQ (processor.history.undoList().size(), 1u);

    processor.history.undo();
    EXPECT_NEAR (plain ("horn"), 50.0f, 0.01f);
    // The knob must follow the undo through its parameter, with no refresh.
    EXPECT_NEAR (e.hornKnob->getValue(), 50.0, 0.01);
}

struct ReturnCase
{
    const char* name;
    // False means a click with alt held and no movement.
    bool doubleClick;
};

class KnobReturn : public KnobBinding, public ::testing::WithParamInterface<ReturnCase>
{
};

TEST_P (KnobReturn, GoesBackToTheDefaultInOneGesture)
{
    auto& e = open();
    // Away from the default, so the return has something to change. Setting the parameter directly
    // leaves no undo step, which is why exactly one is expected at the end.
    setPlain ("honk", 2.0f);
    GestureCounter gestures (param ("honk"));
    auto& knob = *e.honkKnob;

    // Only the double-click handler is called, without the presses and releases that come before
    // it in real use, so the counts below belong to the handler alone.
    if (GetParam().doubleClick)
        knob.mouseDoubleClick (event (knob, knob.centre, juce::ModifierKeys::leftButtonModifier, knob.centre));
    else
        drag (knob, 0.0f, juce::ModifierKeys::altModifier);

    EXPECT_FLOAT_EQ (plain ("honk"), clx::params::spec ("honk").def);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
    EXPECT_EQ (processor.history.undoList().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P (Window, KnobReturn,
                          ::testing::Values (ReturnCase { "doubleClick", true }, ReturnCase { "altClick", false }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (KnobBinding, HostAutomationMovesTheKnobs)
{
    auto& e = open();
    // Changes made through the parameter stand in for the host, and the knobs must follow without
    // a refresh.
    setPlain ("feedback", 73.0f);
    setPlain ("output", -12.0f);

    EXPECT_NEAR (e.feedbackKnob->getValue(), 73.0, 1e-4);
    EXPECT_NEAR (e.outputKnob->getValue(), -12.0, 1e-4);
    EXPECT_TRUE (processor.history.undoList().empty()) << "automation is not a user gesture";
}
} // namespace
