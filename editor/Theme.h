#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace clx::ui
{
namespace col
{
inline const juce::Colour white { 0xF0FFFFFFu };
inline const juce::Colour soft { 0xAAFFFFFFu };
inline const juce::Colour faint { 0x3CFFFFFFu };
inline const juce::Colour track { 0x26FFFFFFu };
inline const juce::Colour black { 0xFF000000u };
inline const juce::Colour inkOn { 0xFF0A0A0Au };
inline const juce::Colour dark { 0xFF1E2023u };
inline const juce::Colour darkHot { 0xFF2C2F33u };
inline const juce::Colour well { 0xFF141517u };
inline const juce::Colour pillOff { 0xFF34363Au };
inline const juce::Colour accent { 0xFFFFC61Au };
inline const juce::Colour frost { 0xFFE8F0F8u };
} // namespace col

// Where the logo badge sits on the 960 x 600 canvas.
inline const juce::Rectangle<float> kLogoSlot { 300.0f, 52.0f, 360.0f, 72.0f };

// The motion stage over the megaphone's bell, in canvas units.
inline const juce::Rectangle<int> kStage { 448, 164, 200, 272 };

// DM Sans of that weight from the embedded fonts; null when the file is not embedded.
juce::Typeface::Ptr typeface (bool bold);

// DM Sans of that height in pixels; tracking is extra space between letters in pixels (0 = none).
juce::Font font (float height, bool bold, float tracking);

// The embedded image with that original file name, decoded; a null image when there is none.
juce::Image image (const char* fileName);

// The bytes of the embedded file with that original file name; null and size 0 when there is none.
const char* resource (const char* fileName, int& size);

namespace detail
{
// Fills an empty slot from the embedded font file; the slot stays empty when the file is missing.
juce::Typeface::Ptr loadTypeface (juce::Typeface::Ptr& slot, const char* fileName);

// The font built from a typeface, or JUCE's default font of that height and weight without one.
juce::Font makeFont (juce::Typeface::Ptr face, float height, bool bold, float tracking);
} // namespace detail
} // namespace clx::ui
