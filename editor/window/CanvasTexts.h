#pragma once

#include "editor/Theme.h"
#include "editor/widgets/KitKnob.h"

namespace clx::canvas
{
// The texts the canvas paints and the inspection reports, placed in one spot so both agree.
inline const juce::String kTitle{ "BRAYOLA" };
inline const juce::String kSubtitle{ "VOICE MEGAPHONE EFFECT" };
inline constexpr float kTitleX = 16.0f, kTitleY = 29.0f;

// The header title's faces: the letter spacing grows with the size.
inline juce::Font titleFont (float size, bool bold)
{
    return ui::font (size, bold, 1.2f * size / 12.0f);
}

// The subtitle embossed into the scene.
inline juce::Font descriptorFont()
{
    return ui::font (12.0f, true, 2.16f);
}
inline constexpr float kDescriptorX = 481.08f, kDescriptorY = 136.0f;

// Caption and value of a foot knob, under and over its disc in the footer.
inline juce::Font footCaptionFont()
{
    return ui::font (8.5f, true, 0.7905f);
}
inline juce::Font footValueFont()
{
    return ui::font (8.0f, false, 0.7f);
}
inline constexpr float kFootCaptionY = 552.5f, kFootValueY = 591.5f;

// The value under a foot knob: the mix in whole percent, the levels in decibels.
juce::String footValue (const ui::KitKnob& knob, int index);
} // namespace clx::canvas
