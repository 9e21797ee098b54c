/*
 * Implements a rotary slider that draws itself and divides presses between changing the value and
 * a context click. mouseDown decides which one a press is, and mouseDrag and mouseUp follow that
 * choice until the release clears it. paint gives the slider's position and the current state to
 * the painter, then draws the texts of a freshly built layout. Painting and hit testing both read
 * centre and diameter, in the component's own coordinates.
 */
#include "editor/dialcraft/Knob.h"

#include <cmath>
#include <limits>

namespace dialcraft
{
namespace
{
// Drag distance in pixels for the whole range, so a larger number is finer: 130 px on a large knob
// covers half of it.
int dragSensitivity (KnobSize size)
{
    switch (size)
    {
        case KnobSize::large: return 260;
        case KnobSize::medium: return 220;
        case KnobSize::foot: return 160;
    }
    return 260;
}

struct Margins
{
    float left, right, top, bottom;
};

// Room around the disc for the boxes knobLayout places. On a foot knob the title box starts 52 px
// left of the disc, inside 54, and the value box ends 58 px right of it, inside 62; change the two
// together.
Margins marginsFor (KnobSize size)
{
    switch (size)
    {
        case KnobSize::large: return { 40.0f, 40.0f, 28.0f, 46.0f };
        case KnobSize::medium: return { 40.0f, 40.0f, 23.0f, 22.0f };
        case KnobSize::foot: return { 54.0f, 62.0f, 1.0f, 1.0f };
    }
    return { 40.0f, 40.0f, 28.0f, 46.0f };
}

// Converting an out-of-range double to int is undefined, so the value is limited first; double
// holds both int limits exactly.
int toIntClamped (double v)
{
    return static_cast<int> (juce::jlimit (static_cast<double> (std::numeric_limits<int>::min()),
                                           static_cast<double> (std::numeric_limits<int>::max()), v));
}
} // namespace

Knob::Knob (const KitFonts& kitFonts, Finish finish, KnobSize sizeClass, const juce::String& title,
            juce::Colour accent)
    : painter (finish, sizeClass, accent), fonts (&kitFonts), size (sizeClass)
{
    setSliderStyle (RotaryHorizontalVerticalDrag);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    setRotaryParameters (painter.startAngle, painter.endAngle, true);
    setMouseDragSensitivity (dragSensitivity (sizeClass));
    // Velocity mode is off, and the false argument stops a held modifier key from switching it on.
    setVelocityModeParameters (1.0, 1, 0.0, false, juce::ModifierKeys::shiftModifier);
    setPopupDisplayEnabled (false, false, nullptr, 2000);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setName (title);
    setTitle (title);
    texts.title = title;
    setWantsKeyboardFocus (true);
}

// A context press shows neither hover nor pressed, as it does not move the knob. Focus shows only
// while the mouse is elsewhere.
State Knob::state() const
{
    State s;
    s.hover = isMouseOverOrDragging() && ! contextClickHeld;
    s.pressed = isMouseButtonDown() && ! contextClickHeld;
    s.disabled = ! isEnabled();
    s.focused = hasKeyboardFocus (false) && ! isMouseOverOrDragging();
    return s;
}

void Knob::mouseEnter (const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter (e);
    repaint();
}

void Knob::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    repaint();
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    // JUCE picks the platform's form at compile time: right button, or on macOS also Control.
    contextClickHeld = e.mods.isPopupMenu();
    if (! contextClickHeld)
    {
        juce::Slider::mouseDown (e);
        return;
    }
    // The slider is not told of this press, so no value drag begins; mouseDrag and mouseUp keep
    // the rest of the gesture from it too.
    if (contextClick)
        contextClick (e);
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! contextClickHeld)
        juce::Slider::mouseDrag (e);
}

void Knob::mouseUp (const juce::MouseEvent& e)
{
    if (! contextClickHeld)
        juce::Slider::mouseUp (e);
    // Cleared only after the test above, and before the repaint so that hover can show again.
    contextClickHeld = false;
    repaint();
}

// The disc plus a 4 px rim takes the mouse: at diameter 160, up to 84 px from the centre.
bool Knob::hitTest (int x, int y)
{
    return std::hypot (static_cast<float> (x) - centre.x, static_cast<float> (y) - centre.y)
           <= diameter * 0.5f + 4.0f;
}

void Knob::paint (juce::Graphics& g)
{
    const auto s = state();
    painter.draw (g, centre, diameter, static_cast<float> (valueToProportionOfLength (getValue())), s);
    for (const auto& item : layout().items)
        item.draw (g);
}

void Knob::focusGained (FocusChangeType)
{
    repaint();
}

void Knob::focusLost (FocusChangeType)
{
    repaint();
}

// Edges round outwards so that no fraction is cut off. A medium knob of diameter 60 at (100, 100)
// gets left 30, top 47, right 170 and bottom 152.
juce::Rectangle<int> Knob::boundsFor (KnobSize sizeClass, juce::Point<float> c, float diameter)
{
    const float h = diameter * 0.5f;
    const auto m = marginsFor (sizeClass);
    const double left = std::floor (c.x - h - m.left);
    const double top = std::floor (c.y - h - m.top);
    const double right = std::ceil (c.x + h + m.right);
    const double bottom = std::ceil (c.y + h + m.bottom);
    const int x = toIntClamped (left);
    const int y = toIntClamped (top);
    return juce::Rectangle<int>::leftTopRightBottom (x, y, toIntClamped (right), toIntClamped (bottom));
}

// Works on a copy of the texts, so the callbacks replace the shown value and sub-text without
// changing the stored ones.
Layout Knob::layout() const
{
    auto shown = texts;
    if (valueText)
        shown.value = valueText (getValue());
    if (subText)
        shown.sub = subText (getValue());
    return knobLayout (*fonts, painter.finish, size, centre, diameter, shown, state(), painter.accent,
                       painter.insideInk());
}
} // namespace dialcraft
