// Keys and menu items of a real editor act on the processor and the window shows the result at once:
// no test here lets a timer tick run.
#include "support/EditorFixture.h"
#include "support/MenuRows.h"

#include "processor/Presets.h"

#include <functional>

namespace
{
// The using declarations make these fixture members public, because the functions in the case
// table are not members and could not reach them otherwise.
class KeyActions : public EditorTest
{
public:
    using EditorTest::plain;
    using EditorTest::processor;

    void setPlain (const juce::String& id, float value)
    {
        // The host-facing setter takes 0 to 1, so the value in the parameter's own units is
        // converted first.
        param (id).setValueNotifyingHost (param (id).convertTo0to1 (value));
    }

    juce::String presetName (int index) const
    {
        // The preset well shows names in capitals, so the expected name is converted the same way.
        return juce::String (clx::presets::all()[(size_t) index].name).toUpperCase();
    }

    // The preset menu's item for a factory preset, inside its category's submenu.
    std::function<void()> presetItemAction (clx::Editor& e, int index)
    {
        const auto& preset = clx::presets::all()[(size_t) index];
        const auto rows = rowsOf (e.presetMenu());
        // Looks up the category first and then the preset inside it. The action is returned by
        // value, so it outlives the rows built here.
        return rowNamed (rowNamed (rows, preset.category).subRows, preset.name).action;
    }
};

// One scenario in three steps. Each step receives the fixture and the editor as arguments, since
// the table is built before either exists.
struct KeyCase
{
    const char* name;
    std::function<void (KeyActions&, clx::Editor&)> arrange;
    std::function<void (KeyActions&, clx::Editor&)> act;
    std::function<void (KeyActions&, clx::Editor&)> check;
};

void click (juce::Button& key)
{
    // The handler is called directly, without a mouse event and whether or not the key is enabled.
    // A missing handler ends only this function, and the case goes on to its check.
    ASSERT_TRUE (key.onClick != nullptr);
    key.onClick();
}

// Fills the arrange step of cases that start from the freshly opened editor.
void nothing (KeyActions&, clx::Editor&) {}

const KeyCase kKeyCases[] {
    { "next", nothing, [] (KeyActions&, clx::Editor& e) { click (e.nextKey); },
      [] (KeyActions& t, clx::Editor& e) {
          // A new editor stands at preset 0, so one step forward gives 1.
          EXPECT_EQ (t.processor.currentPreset, 1);
          EXPECT_EQ (e.presetWell.presetName, t.presetName (1));
          EXPECT_TRUE (e.presetWell.factory);
          EXPECT_NEAR (e.hornKnob->getValue(), 59.0, 1e-4);
          EXPECT_TRUE (e.undoKey.isEnabled());
      } },
    { "previousWrapsToTheLast", nothing, [] (KeyActions&, clx::Editor& e) { click (e.prevKey); },
      [] (KeyActions& t, clx::Editor& e) {
          // One step back from preset 0 must arrive at the highest index, not at -1.
          const int last = (int) clx::presets::all().size() - 1;
          EXPECT_EQ (t.processor.currentPreset, last);
          EXPECT_EQ (e.presetWell.presetName, t.presetName (last));
      } },
    { "slotB", nothing, [] (KeyActions&, clx::Editor& e) { click (e.slotBKey); },
      [] (KeyActions& t, clx::Editor& e) {
          // Slots are numbered from zero: A is 0 and B is 1.
          EXPECT_EQ (t.processor.activeSlot, 1);
          EXPECT_TRUE (e.slotBKey.on);
          EXPECT_FALSE (e.slotAKey.on);
      } },
    { "slotABackFromB", [] (KeyActions& t, clx::Editor& e) { click (e.slotBKey); t.setPlain ("drive", 80.0f); },
      [] (KeyActions&, clx::Editor& e) { click (e.slotAKey); },
      [] (KeyActions& t, clx::Editor& e) {
          EXPECT_EQ (t.processor.activeSlot, 0);
          EXPECT_TRUE (e.slotAKey.on);
          EXPECT_FALSE (e.slotBKey.on);
          // Drive was set to 80 while B was active, so A must still show its own 45.
          EXPECT_NEAR (e.driveKnob->getValue(), 45.0, 1e-4);
      } },
    { "copyAIntoB",
      [] (KeyActions& t, clx::Editor& e) {
          // Set while A is active; the copy is then pressed from B, which must stay the active
          // slot and end up with A's 60.
          t.setPlain ("feedback", 60.0f);
          click (e.slotBKey);
      },
      [] (KeyActions&, clx::Editor& e) { click (e.copyKey); },
      [] (KeyActions& t, clx::Editor& e) {
          EXPECT_EQ (t.processor.activeSlot, 1);
          EXPECT_NEAR (t.plain ("feedback"), 60.0f, 1e-4f);
          EXPECT_NEAR (e.feedbackKnob->getValue(), 60.0, 1e-4);
          EXPECT_TRUE (e.slotBKey.on);
      } },
    { "undo", [] (KeyActions&, clx::Editor& e) { click (e.nextKey); },
      [] (KeyActions&, clx::Editor& e) { click (e.undoKey); },
      [] (KeyActions& t, clx::Editor& e) {
          // Horn went from 50 to 59 with the preset. A single undo brings it back and leaves
          // nothing more to undo, so a preset change counts as one step.
          EXPECT_NEAR (t.plain ("horn"), 50.0f, 1e-4f);
          EXPECT_FALSE (e.undoKey.isEnabled());
          EXPECT_TRUE (e.redoKey.isEnabled());
      } },
    { "redo",
      [] (KeyActions&, clx::Editor& e) {
          // Redo needs an undone step, so the preset change is made and taken back first.
          click (e.nextKey);
          click (e.undoKey);
      },
      [] (KeyActions&, clx::Editor& e) { click (e.redoKey); },
      [] (KeyActions& t, clx::Editor& e) {
          EXPECT_NEAR (t.plain ("horn"), 59.0f, 1e-4f);
          EXPECT_TRUE (e.undoKey.isEnabled());
          EXPECT_FALSE (e.redoKey.isEnabled());
      } },
    { "power", nothing, [] (KeyActions&, clx::Editor& e) { click (e.powerKey); },
      [] (KeyActions& t, clx::Editor& e) {
          EXPECT_EQ (t.plain ("bypass"), 1.0f);
          // The key shows the opposite of the parameter: bypass at 1 means not engaged.
          EXPECT_FALSE (e.powerKey.engaged);
      } },
    { "resetToDefault",
      [] (KeyActions& t, clx::Editor& e) {
          // This goes straight to the processor and not through a key, so the window needs an
          // explicit refresh. The step under test gets none.
          t.processor.loadFactoryPreset (3);
          e.refresh();
      },
      [] (KeyActions&, clx::Editor& e) { rowNamed (rowsOf (e.mainMenu()), "Reset to default").action(); },
      [] (KeyActions& t, clx::Editor& e) {
          EXPECT_EQ (t.processor.currentPreset, 0);
          EXPECT_EQ (e.presetWell.presetName, "CHEAP BULLHORN");
          EXPECT_NEAR (e.honkKnob->getValue(), 5.0, 1e-4);
      } },
    { "factoryPresetFromMenu", nothing,
      [] (KeyActions& t, clx::Editor& e) {
          const auto action = t.presetItemAction (e, 6);
          // Stops before calling an empty function, which would throw. It leaves only this step;
          // the check still runs.
          ASSERT_TRUE (action != nullptr);
          action();
      },
      [] (KeyActions& t, clx::Editor& e) {
          EXPECT_EQ (t.processor.currentPreset, 6);
          EXPECT_EQ (e.presetWell.presetName, t.presetName (6));
          EXPECT_NEAR (e.feedbackKnob->getValue(), 35.0, 1e-4);
          EXPECT_TRUE (e.undoKey.isEnabled());
      } },
};

class KeyAction : public KeyActions, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P (KeyAction, ActsOnTheProcessorAndShowsItAtOnce)
{
    auto& e = open();
    GetParam().arrange (*this, e);
    // Nothing refreshes the editor between this step and the check, so the action itself has to
    // bring the window up to date.
    GetParam().act (*this, e);
    GetParam().check (*this, e);
}

INSTANTIATE_TEST_SUITE_P (Window, KeyAction, ::testing::ValuesIn (kKeyCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
