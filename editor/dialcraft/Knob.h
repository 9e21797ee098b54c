#pragma once

#include "editor/dialcraft/KitFonts.h"
#include "editor/dialcraft/KnobLayout.h"
#include "editor/dialcraft/KnobPainter.h"
#include "editor/dialcraft/KnobTypes.h"

#include <functional>

namespace dialcraft
{
// Rotary knob that paints its own body and texts; only the disc takes the mouse.
// juce::Slider is already a SettableTooltipClient, so the tooltip comes with it.
class Knob : public juce::Slider
{
public:
    Knob (const KitFonts& kitFonts, Finish finish, KnobSize sizeClass, const juce::String& title,
          juce::Colour accent);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    // Component bounds in the parent that hold a knob of this diameter centred there, with room for its texts.
    static juce::Rectangle<int> boundsFor (KnobSize sizeClass, juce::Point<float> centre, float diameter);

    State state() const;
    Layout layout() const;

    KnobPainter painter;
    KnobTexts texts;
    std::function<juce::String (double)> valueText;
    std::function<juce::String (double)> subText;
    std::function<void (const juce::MouseEvent&)> contextClick;

protected:
    const KitFonts* fonts;
    KnobSize size;

public:
    float diameter = 160.0f;
    juce::Point<float> centre;

private:
    bool contextClickHeld = false;
};
} // namespace dialcraft
