#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace artwork
{
// The bell's rim on the canvas: the ellipse the motion stage's burst is laid around.
inline constexpr float kRimX = 543.54f, kRimY = 306.74f, kRimA = 70.4f, kRimB = 101.2f;
inline constexpr float kRimTiltDegrees = 6.03f;
inline constexpr int kSceneTop = 40;

// The rim ellipse as a path in canvas units.
juce::Path rimEllipse (float growBy = 0.0f);

// A soft blur of an image, done on a quarter-size copy.
juce::Image blurred (const juce::Image& source, float radius);

// The scene under the canvas body (960 x 504 units) at that many pixels per unit.
juce::Image drawScene (int scale);

// The rim glow over the motion stage at that many pixels per unit.
juce::Image drawRimGlow (int scale);

// The white maker's wordmark, 987 x 101.
juce::Image drawWordmark();

// The product logo as SVG text.
juce::String logoSvg();

// The scene with the glow and logo over it, for looking at the artwork together.
juce::Image drawPreview (int scale, const juce::String& svg);

bool writeProgressiveJpeg (const juce::Image& image, const juce::File& file, int quality);
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace artwork
