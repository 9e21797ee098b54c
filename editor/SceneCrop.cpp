/*
 * Cuts the part of the scene picture that lies under a canvas area and renders it at the asked
 * scale. It picks one of the two pictures, converts the area into that picture's pixels, then
 * copies or resamples them.
 */
#include "editor/SceneCrop.h"

namespace clx::ui
{
juce::Image sceneCrop (const juce::Image& at1x, const juce::Image& at2x, juce::Rectangle<int> area, float scale)
{
    const int w = juce::roundToInt ((float) area.getWidth() * scale);
    const int h = juce::roundToInt ((float) area.getHeight() * scale);
    // An area that rounds to zero still gives a 1 x 1 image.
    juce::Image result (juce::Image::RGB, juce::jmax (1, w), juce::jmax (1, h), true);
    juce::Graphics g (result);

    // The wanted picture may be missing, in which case the other one stands in and is resampled.
    const auto& source = scale > 1.01f ? (at2x.isValid() ? at2x : at1x) : (at1x.isValid() ? at1x : at2x);

    if (! source.isValid())
    {
        g.fillAll (juce::Colour (0xff0b0c0e));
        return result;
    }

    // The scene shows the canvas body, which starts at canvas y 40.
    const float k = (float) source.getWidth() / 960.0f;
    // With a 1920 px wide source k is 2, so an area at canvas y 52 reads from row 24.
    const juce::Rectangle<int> from (juce::roundToInt ((float) area.getX() * k),
                                     juce::roundToInt ((float) (area.getY() - 40) * k),
                                     juce::roundToInt ((float) area.getWidth() * k),
                                     juce::roundToInt ((float) area.getHeight() * k));

    if (std::abs (k - scale) < 0.001f)
    {
        g.drawImageAt (source.getClippedImage (from.getIntersection (source.getBounds())), 0, 0);
    }
    else
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (source, 0, 0, w, h, from.getX(), from.getY(), from.getWidth(), from.getHeight());
    }

    return result;
}
} // namespace clx::ui
