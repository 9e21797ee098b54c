/*
 * Describes the window as data in canvas pixels: texts with their measured ink, areas taken by
 * controls and artwork, and the controls themselves. Nothing is read back from painting. textItems
 * lays out the canvas's texts again with the shared fonts and positions and asks the widgets for
 * theirs, while obstacles works from widget bounds and fixed offsets. A change to the drawing
 * therefore needs a matching change here.
 */
#include "editor/window/CanvasTexts.h"
#include "editor/window/Editor.h"

#include "editor/TextLayout.h"

namespace clx
{
namespace
{
// centreX is stored as given, not measured: callers pass the intended middle for centred text and
// -1 for text set from the left.
ui::TextItem lineItem (const juce::String& text, const juce::Font& font, float x, float y,
                       juce::Justification justification, const juce::String& role, float centreX)
{
    ui::TextItem item;
    item.text = text;
    item.ink = ui::measureLine (text, font, x, y, justification);
    item.role = role;
    item.centreX = centreX;
    return item;
}
} // namespace

std::vector<ui::TextItem> Editor::textItems() const
{
    std::vector<ui::TextItem> items;
    for (const auto* k : { hornKnob.get(), honkKnob.get(), driveKnob.get(), feedbackKnob.get() })
        k->collectText (items);

    const ui::KitKnob* feet[] { mixKnob.get(), inputKnob.get(), outputKnob.get() };
    const auto centred = juce::Justification::horizontallyCentred;
    for (int i = 0; i < 3; ++i)
    {
        const float x = kFootX[i];
        items.push_back (
            lineItem (feet[i]->getName(), canvas::footCaptionFont(), x, canvas::kFootCaptionY, centred, "label", x));
        // The value is formatted afresh instead of taken from footTexts, which stays empty until
        // the footer has been painted.
        items.push_back (lineItem (canvas::footValue (*feet[i], i), canvas::footValueFont(), x, canvas::kFootValueY,
                                   centred, "value", x));
    }

    for (const auto* key : { &slotAKey, &slotBKey, &copyKey, &helpKey })
        key->collectText (items);
    presetWell.collectText (items);
    inMeter.collectText (items);
    outMeter.collectText (items);
    powerKey.collectText (items);

    // The same search and the same gap as in paintHeader, so the subtitle is reported just when it
    // is drawn. At size 12 the gap is 6.
    const auto fit = headerTitle();
    const auto left = juce::Justification::left;
    const auto title = lineItem (canvas::kTitle, canvas::titleFont (fit.size, true), canvas::kTitleX, canvas::kTitleY,
                                 left, "label", -1.0f);
    items.push_back (title);
    if (fit.withSubtitle)
        items.push_back (lineItem (canvas::kSubtitle, canvas::titleFont (fit.size, false),
                                   title.ink.getRight() + fit.size / 2.0f, canvas::kTitleY, left, "label", -1.0f));

    // The text is laid out around 481.08, but the middle reported is the canvas's own, 480. The
    // difference of 1.08 is half the font's letter spacing of 2.16.
    items.push_back (lineItem (canvas::kSubtitle, canvas::descriptorFont(), canvas::kDescriptorX, canvas::kDescriptorY,
                               centred, "descriptor", 480.0f));
    return items;
}

std::vector<Editor::Obstacle> Editor::obstacles() const
{
    std::vector<Obstacle> result;
    for (const auto* k : { hornKnob.get(), honkKnob.get(), driveKnob.get(), feedbackKnob.get(), mixKnob.get(),
                           inputKnob.get(), outputKnob.get() })
    {
        // The obstacle is the disc, not the knob's whole bounds: the horn knob, centred at 168,
        // 292 with diameter 160, takes x 88 to 248 and y 212 to 372.
        const auto centre = k->getPosition().toFloat() + k->centre;
        result.push_back (
            { juce::Rectangle<float> (k->diameter, k->diameter).withCentre (centre), true, k->getName() });
    }

    const juce::Component* keys[] { &menuKey,  &saveKey, &presetWell, &prevKey, &nextKey,     &slotAKey,
                                   &slotBKey, &copyKey, &undoKey,    &redoKey, &settingsKey, &helpKey };
    for (const auto* key : keys)
        result.push_back ({ key->getBounds().toFloat(), false, "key" });

    // Canvas rows either side of the meters' middle line (572), whatever the meter's own y.
    for (const auto* meter : { &inMeter, &outMeter })
    {
        // For the IN meter at x 16 the rows run from x 30 to 110, one at y 566.6 to 569.4 and the
        // other at 574.6 to 577.4.
        const float x = (float) meter->getX() + 14.0f;
        result.push_back ({ { x, 572.0f - 4.0f - 1.4f, 80.0f, 2.8f }, false, "meter" });
        result.push_back ({ { x, 572.0f + 4.0f - 1.4f, 80.0f, 2.8f }, false, "meter" });
    }

    // With the key at x 840 the disc spans x 912 to 936 and y 560 to 584, so its centre lies on
    // the footer's middle line, 572.
    result.push_back ({ { (float) powerKey.getX() + 72.0f, 560.0f, 24.0f, 24.0f }, true, "engage" });

    const auto& wordmark = logicalCanvas.wordmarkImage;
    if (wordmark.isValid())
        result.push_back ({ { 16.0f, 8.0f, 9.0f * (float) wordmark.getWidth() / (float) wordmark.getHeight(), 9.0f },
                            false,
                            "wordmark" });

    // An empty bounds (the accent may be absent) takes no part in the union.
    if (! logoBadge.letters.isEmpty())
        result.push_back (
            { logoBadge.letters.getBounds().getUnion (logoBadge.accent.getBounds()) + logoBadge.getPosition().toFloat(),
              false, "logo" });
    return result;
}

std::vector<juce::Component*> Editor::interactiveControls()
{
    // The editor keeps ownership, so the pointers are good for its lifetime. The meters are left
    // out.
    return { hornKnob.get(),  honkKnob.get(),   driveKnob.get(), feedbackKnob.get(), mixKnob.get(),
             inputKnob.get(), outputKnob.get(), &menuKey,        &saveKey,           &presetWell,
             &prevKey,        &nextKey,         &slotAKey,       &slotBKey,          &copyKey,
             &undoKey,        &redoKey,         &settingsKey,    &helpKey,           &powerKey };
}

// Finds a knob of either group: the three footer ids are tried first and the rest goes to knob.
// There an id that matches nothing ends at the feedback knob, so the result is not null once the
// editor is built.
ui::KitKnob* Editor::slider (const juce::String& id)
{
    if (id == "mix")
        return mixKnob.get();
    if (id == "input")
        return inputKnob.get();
    if (id == "output")
        return outputKnob.get();
    return knob (id);
}

ui::KitKnob* Editor::knob (const juce::String& id)
{
    if (id == "horn")
        return hornKnob.get();
    if (id == "honk")
        return honkKnob.get();
    if (id == "drive")
        return driveKnob.get();
    return feedbackKnob.get();
}

// The output knob is the fallback here, for "output" and for unknown ids alike.
ui::KitKnob* Editor::footKnob (const juce::String& id)
{
    if (id == "mix")
        return mixKnob.get();
    if (id == "input")
        return inputKnob.get();
    return outputKnob.get();
}

float Editor::physicalScale() const
{
    // This factor includes the canvas's own transform. The platform's factor is known only with a
    // peer, that is once the window is on screen: a window scale of 1.5 on a display with factor 2
    // gives 3.
    const float s = juce::Component::getApproximateScaleFactorForComponent (&logicalCanvas);
    if (const auto* peer = getPeer())
        return s * (float) peer->getPlatformScaleFactor();
    return s;
}
} // namespace clx
