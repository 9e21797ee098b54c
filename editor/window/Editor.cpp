/*
 * Builds the plug-in window and keeps its layout. The constructor makes the knobs, binds them to
 * their parameters, puts scene, keys and footer on the 960 by 600 canvas and the notice layers
 * over it, then restores the saved scale. resized scales the canvas as a whole, so widget
 * positions stay in logical pixels. Header keys that change the processor's state call refresh
 * right after. isBuilt separates sizes set during construction from later ones, which are stored.
 */
#include "editor/window/Editor.h"

#include "editor/Theme.h"
#include "editor/window/ValueTexts.h"
#include "engine/KnobMappers.h"
#include "processor/Parameters.h"

namespace clx
{
namespace
{
juce::String percent (double value)
{
    return juce::String (juce::roundToInt (value)) + " %";
}

juce::String bandText (double horn)
{
    const auto band = bandFor (horn);
    return hz (band.hp) + " - " + hz (band.lp);
}
} // namespace

Editor::Editor (ClamorexProcessor& processor)
    : juce::AudioProcessorEditor (processor),
      processorRef (processor),
      logicalCanvas (*this)
{
    setLookAndFeel (&editorLook);
    tooltips.setLookAndFeel (&editorLook);
    setOpaque (true);

    addAndMakeVisible (logicalCanvas);
    logicalCanvas.setSize (960, 600);
    logicalCanvas.setOpaque (true);

    using dialcraft::KnobSize;
    // The horn knob is made first, because the honk knob's sub text reads its value and hornKnob
    // would otherwise still be null.
    hornKnob = makeKnob ("horn", KnobSize::large);
    hornKnob->valueText = percent;
    hornKnob->subText = bandText;
    hornKnob->texts.minLabel = "PA";
    hornKnob->texts.maxLabel = "NARROW";
    bindKnob (*hornKnob, "horn");

    honkKnob = makeKnob ("honk", KnobSize::large);
    honkKnob->valueText = [] (double value) { return db (value); };
    // Asked again on every refresh, because it follows the horn knob.
    honkKnob->subText = [this] (double) { return "AT " + hz (bandFor (hornKnob->getValue()).peak); };
    honkKnob->texts.minLabel = "0 DB";
    honkKnob->texts.maxLabel = "+8 DB";
    bindKnob (*honkKnob, "honk");

    driveKnob = makeKnob ("drive", KnobSize::medium);
    driveKnob->valueText = percent;
    bindKnob (*driveKnob, "drive");

    feedbackKnob = makeKnob ("feedback", KnobSize::medium);
    feedbackKnob->valueText = percent;
    bindKnob (*feedbackKnob, "feedback");

    // The two columns mirror each other about the middle at 480: 168 and 792 are both 312 away.
    placeKnob (*hornKnob, KnobSize::large, { 168.0f, 292.0f }, 160.0f);
    placeKnob (*honkKnob, KnobSize::large, { 792.0f, 292.0f }, 160.0f);
    placeKnob (*driveKnob, KnobSize::medium, { 168.0f, 482.0f }, 72.0f);
    placeKnob (*feedbackKnob, KnobSize::medium, { 792.0f, 482.0f }, 72.0f);

    mixKnob = makeFootKnob ("mix", 0, false);
    inputKnob = makeFootKnob ("input", 1, true);
    outputKnob = makeFootKnob ("output", 2, true);

    addScene();
    addHeaderKeys();
    wireHeaderKeys();
    addFooter();
    addNoticeLayers();

    setResizable (true, true);
    // 960 to 600 is 1.6. resized takes the scale from the width alone, so the height has to keep
    // this ratio. The limits below are the scales 0.75 and 2, the ends of kSizes.
    getConstrainer()->setFixedAspectRatio (1.6);
    setResizeLimits (720, 450, 1920, 1200);
    // This has to come before isBuilt is set: the fitted scale can differ from the saved one, and
    // storing it would overwrite the user's choice.
    setWindowScale (fittingScale (savedScale()));

    setWantsKeyboardFocus (true);
    isBuilt = true;
    refresh();
    chooseRate();
}

Editor::~Editor()
{
    stopTimer();
    // resized merely sets the scale in the store; a change still pending is written to the file
    // here. The store can be null.
    if (settingsStore != nullptr)
        settingsStore->saveIfNeeded();
    // editorLook is a member and is destroyed after this body. JUCE expects a look to have no
    // users left by then, so both links are cut first.
    tooltips.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void Editor::resized()
{
    // Children keep their logical bounds and the transform does the sizing: a window 1440 wide
    // gives a scale of 1.5.
    const float scale = (float) getWidth() / 960.0f;
    logicalCanvas.setTransform (juce::AffineTransform::scale (scale));
    logicalCanvas.setBounds (0, 0, 960, 600);
    editorLook.scale = scale;

    // These two are children of the editor, outside the canvas and its transform, so they take
    // window pixels.
    noticeCard.setBounds (getLocalBounds());
    noticesOverlay.setBounds (getLocalBounds());

    // Sizes set while the window is being built are not the user's choice.
    if (isBuilt)
    {
        settings().setValue ("windowScale", (double) scale);
        chooseRate();
    }
}

std::unique_ptr<ui::KitKnob> Editor::makeKnob (const char* id, dialcraft::KnobSize sizeClass)
{
    return std::make_unique<ui::KitKnob> (params::spec (id).name, sizeClass);
}

// Makes, binds and places one footer knob. index picks its x from kFootX and must match the order
// in which the canvas paints the captions. Emptying the title text leaves the caption alone, since
// the canvas reads that through getName.
std::unique_ptr<ui::KitKnob> Editor::makeFootKnob (const char* id, int index, bool bipolar)
{
    auto knob = makeKnob (id, dialcraft::KnobSize::foot);
    // The footer caption and value are painted by the canvas.
    knob->texts.title = juce::String();
    knob->painter.bipolar = bipolar;
    knob->repaint();

    bindKnob (*knob, id);
    placeKnob (*knob, dialcraft::KnobSize::foot, { kFootX[index], 572.0f }, 24.0f);

    // The canvas paints the value, so a turn of the knob must repaint that strip. For the mix at x
    // 296 it spans x 266 to 326 and y 585 to 599, around the text's y of 591.5. Text wider than 60
    // would leave old pixels behind.
    const juce::Rectangle<int> valueArea { juce::roundToInt (kFootX[index]) - 30, 585, 60, 14 };
    knob->onValueChange = [this, valueArea] { logicalCanvas.repaint (valueArea); };
    return knob;
}

void Editor::bindKnob (ui::KitKnob& knob, const char* id)
{
    const auto& s = params::spec (id);
    knob.setTooltip (juce::String (s.name) + ": " + s.help + " (" + params::format (id, s.min) + " to "
                     + params::format (id, s.max) + ")");
    logicalCanvas.addAndMakeVisible (knob);
    // The id must belong to a parameter, as the pointer is dereferenced at once. attachments is
    // declared after the knobs, so it is destroyed before them and can still detach from live
    // sliders.
    attachments.push_back (
        std::make_unique<juce::SliderParameterAttachment> (*processorRef.apvts.getParameter (id), knob, nullptr));
    // A double-click or an Alt-click returns the knob to its default. This comes after the
    // attachment so that nothing set up there replaces it.
    knob.setDoubleClickReturnValue (true, s.def, juce::ModifierKeys::altModifier);
}

void Editor::placeKnob (ui::KitKnob& knob, dialcraft::KnobSize sizeClass, juce::Point<float> centre, float diameter)
{
    knob.diameter = diameter;
    const auto bounds = dialcraft::Knob::boundsFor (sizeClass, centre, diameter);
    // centre is kept relative to the knob's own bounds: a canvas centre of 168, 292 in bounds that
    // start at 80, 200 becomes 88, 92. obstacles adds the position back to get canvas pixels.
    knob.centre = centre - bounds.getPosition().toFloat();
    knob.setBounds (bounds);
}

void Editor::addScene()
{
    const auto slot = ui::kLogoSlot;
    logicalCanvas.addAndMakeVisible (logoBadge);
    logoBadge.setBounds (juce::roundToInt (slot.getX()), juce::roundToInt (slot.getY()),
                         juce::roundToInt (slot.getWidth()), juce::roundToInt (slot.getHeight()));
    logoBadge.setScene (logicalCanvas.scene1x, logicalCanvas.scene2x);

    logicalCanvas.addAndMakeVisible (motionStage);
    motionStage.setBounds (ui::kStage);
    motionStage.setScene (logicalCanvas.scene1x, logicalCanvas.scene2x);
}

void Editor::addHeaderKeys()
{
    struct Placement
    {
        juce::Button& button;
        juce::Rectangle<int> bounds;
        juce::String tooltip;
    };

    // The rectangles are canvas pixels within the 40 pixel header. Moving the menu key from 232
    // also affects the title, which headerTitle fits to end at 224.
    const Placement placements[] {
        { menuKey, { 232, 7, 28, 26 }, "Menu: reset, save and load preset files, check for updates." },
        { saveKey, { 264, 7, 28, 26 }, "Save the settings as a preset file." },
        { prevKey, { 514, 7, 28, 26 }, "Previous preset." },
        { nextKey, { 546, 7, 28, 26 }, "Next preset." },
        { slotAKey, { 700, 7, 26, 26 }, "Compare: edit settings A." },
        { slotBKey, { 730, 7, 26, 26 }, "Compare: edit settings B." },
        { copyKey, { 760, 7, 38, 26 }, "Copy A to B." },
        { undoKey, { 810, 7, 28, 26 }, "Undo (Ctrl+Z)." },
        { redoKey, { 842, 7, 28, 26 }, "Redo (Ctrl+Shift+Z)." },
        { settingsKey, { 882, 7, 28, 26 }, "Settings: window size, third-party notices and version." },
        { helpKey, { 914, 7, 28, 26 }, "Help: what each control does." },
        { presetWell, { 300, 7, 208, 26 }, "Presets: pick a factory preset." },
    };

    for (const auto& p : placements)
    {
        logicalCanvas.addAndMakeVisible (p.button);
        p.button.setBounds (p.bounds);
        p.button.setTooltip (p.tooltip);
    }
}

// Keys that open a menu do not refresh here: the menu is asynchronous, so nothing has changed yet
// when the handler returns, and items that change the state refresh for themselves.
void Editor::wireHeaderKeys()
{
    menuKey.onClick = [this] { showMenu (mainMenu(), menuKey); };
    saveKey.onClick = [this] { openSavePreset(); };
    presetWell.onClick = [this] { showMenu (presetMenu(), presetWell); };
    prevKey.onClick = [this] {
        processorRef.stepPreset (-1);
        refresh();
    };
    nextKey.onClick = [this] {
        processorRef.stepPreset (1);
        refresh();
    };
    slotAKey.onClick = [this] {
        processorRef.selectSlot (0);
        refresh();
    };
    slotBKey.onClick = [this] {
        processorRef.selectSlot (1);
        refresh();
    };
    copyKey.onClick = [this] {
        processorRef.copyAToB();
        refresh();
    };
    undoKey.onClick = [this] {
        processorRef.history.undo();
        refresh();
    };
    redoKey.onClick = [this] {
        processorRef.history.redo();
        refresh();
    };
    settingsKey.onClick = [this] { showMenu (settingsMenu(), settingsKey); };
    helpKey.onClick = [this] { showMenu (helpMenu(), helpKey); };
}

void Editor::addFooter()
{
    logicalCanvas.addAndMakeVisible (inMeter);
    logicalCanvas.addAndMakeVisible (outMeter);
    logicalCanvas.addAndMakeVisible (powerKey);
    inMeter.setBounds (16, 544, 112, 56);
    outMeter.setBounds (132, 544, 112, 56);
    powerKey.setBounds (840, 544, 110, 56);
    powerKey.setTooltip ("ENGAGE: the megaphone in or out, click-free.");
    powerKey.onClick = [this] { togglePower(); };
}

// Both layers are added hidden and after the canvas, so they lie over it once shown.
void Editor::addNoticeLayers()
{
    addChildComponent (noticeCard);

    noticesOverlay.cardColour = juce::Colour (0xFF0D0E10);
    noticesOverlay.textColour = juce::Colours::white;
    noticesOverlay.accentColour = ui::col::accent;
    noticesOverlay.wellColour = ui::col::well;
    noticesOverlay.repaint();
    addChildComponent (noticesOverlay);
}
} // namespace clx
