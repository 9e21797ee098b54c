/*
 * Builds the tilted rim outline in canvas units and softens images by shrinking, blurring and
 * enlarging them.
 */
#include "Artwork.h"

namespace artwork
{
juce::Path rimEllipse (float growBy)
{
    juce::Path p;
    p.addEllipse (-(kRimA + growBy), -(kRimB + growBy), 2.0f * (kRimA + growBy), 2.0f * (kRimB + growBy));
    // Rotated while still centred on the origin, then moved; the other order would swing the
    // ellipse away from its place.
    p.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (kRimTiltDegrees))
                          .translated (kRimX, kRimY));
    return p;
}

juce::Image blurred (const juce::Image& source, float radius)
{
    const int w = source.getWidth(), h = source.getHeight();
    const int sw = juce::jmax (4, w / 4), sh = juce::jmax (4, h / 4);
    auto small = source.rescaled (sw, sh, juce::Graphics::highResamplingQuality).convertedToFormat (juce::Image::ARGB);
    // Kept odd so that the kernel has a centre pixel: a radius of 8 gives 2 * 2 + 1 = 5.
    const int n = juce::jlimit (3, 31, 2 * (int) std::ceil (radius / 4.0f) + 1);
    juce::ImageConvolutionKernel kernel (n);
    kernel.createGaussianBlur (juce::jmax (radius / 8.0f, 0.6f));
    kernel.applyToImage (small, small, small.getBounds());
    return small.rescaled (w, h, juce::Graphics::highResamplingQuality);
}
} // namespace artwork
